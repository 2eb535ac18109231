/*
 * Builds engine objects from scene and template files in two passes over one parsed document. The
 * first pass, build, walks the object tree, creates objects and components, applies each object's
 * own keys and queues the component entries. The second, setFields, loads the queued component
 * fields, when every object and id of the file exists, so a reference may point forward in the
 * file. Life-cycle events are held back throughout, and errors come out as SceneError naming the
 * file. The queue points into the parsed document, which must therefore outlive the Loader's work.
 */
#include "platform/core/SceneLoader.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/JsonReader.h"

namespace sc {

namespace {

using nlohmann::json;

// Keeps life-cycle events back until the whole file is built, even when loading throws.
struct EventHold {
    // The guard must end before the engine does, as its destructor calls back into it.
    Engine& engine;
    explicit EventHold(Engine& e) : engine(e) { engine.suspendEvents(); }
    ~EventHold() { engine.resumeEvents(); }
};

json readJson(const std::filesystem::path& file) {
    try {
        return parseJson(readTextFile(file));
    } catch (const JsonSyntaxError& e) {
        throw SceneError(file.string() + ": " + e.what());
    }
}

// A check the loader missed still names the file rather than ending the game with the JSON
// library's bare text.
template <class F>
void libraryErrorsNamed(const std::filesystem::path& file, F&& load) {
    try {
        load();
    } catch (const nlohmann::json::exception& e) {
        throw SceneError(file.string() + ": " + e.what());
    }
}

// Serves one file and one load: ids, roots and queued entries pile up in its members and are not
// reset. The template flag decides how the root object is created and how references are looked
// up.
class Loader {
public:
    Loader(Engine& e, std::filesystem::path f, bool isTemplate) : engine_(e), file_(std::move(f)), template_(isTemplate) {}

    void loadScene(const json& doc) {
        // The order of these tests matters: on a const json, operator[] with an absent key is
        // undefined behaviour, so contains must come first.
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            fail("", "expected {\"objects\": [...]} at the top");
        for (auto& [k, v] : doc.items())
            if (k != "objects") fail("", "unknown top-level key '" + k + "'");
        for (auto& o : doc["objects"]) roots_.push_back(&build(o, nullptr));
        setFields();
    }

    GameObject& loadTemplate(const json& doc) {
        if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
            fail("", "expected {\"object\": {...}} at the top");
        for (auto& [k, v] : doc.items())
            if (k != "object") fail("", "unknown top-level key '" + k + "'");
        GameObject& root = build(doc["object"], nullptr);
        // Must be set before setFields, because resolve looks up template paths from this root.
        root_ = &root;
        setFields();
        return root;
    }

    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    // A component entry whose fields wait for the second pass. The entry pointer refers into the
    // parsed document, and the path is kept only for error messages.
    struct Pending {
        Component* component;
        const json* entry;
        std::string objectPath;
    };

    // An empty path leaves the object part out, which suits errors at the top of the file.
    [[noreturn]] void fail(const std::string& objectPath, const std::string& what) const {
        std::string msg = file_.string() + ": ";
        if (!objectPath.empty()) msg += "object '" + objectPath + "': ";
        throw SceneError(msg + what);
    }

    // Reads an object's own key with an empty LoadContext: these are plain values, and references
    // could not be resolved yet in this pass. A FieldError is turned into one that names the
    // object and the key.
    template <class V>
    V value(const json& j, const char* key, const std::string& path) {
        V v{};
        try {
            FieldTraits<V>::load(v, j, LoadContext{});
        } catch (const FieldError& e) {
            fail(path, std::string("field '") + key + "': " + e.what());
        }
        return v;
    }

    // Sets the object's own keys (not components or children), as a file or an override gives them.
    void applyObjectKeys(GameObject& o, const json& j, const std::string& path, bool allowStructure) {
        static const std::set<std::string> keys = {"name", "id", "tag", "active", "position", "rotation",
                                                   "scale", "template", "components", "children", "override"};
        for (auto& [k, v] : j.items()) {
            if (!keys.count(k)) fail(path, "unknown key '" + k + "'");
            // An override changes an object that has already been built, so keys that decide its
            // origin, its children or its id come too late. A "name" passes here because build
            // applies it itself.
            if (!allowStructure && (k == "template" || k == "children" || k == "id"))
                fail(path, "key '" + k + "' cannot be overridden");
        }
        if (j.contains("tag")) o.tag = value<std::string>(j["tag"], "tag", path);
        if (j.contains("position")) o.setLocalPosition(value<Vec3>(j["position"], "position", path));
        if (j.contains("rotation")) o.setLocalRotation(value<Quat>(j["rotation"], "rotation", path));
        if (j.contains("scale")) o.setLocalScale(value<Vec3>(j["scale"], "scale", path));
        if (j.contains("active")) o.setActive(value<bool>(j["active"], "active", path)); // events wait
        if (j.contains("components")) addComponents(o, j["components"], path);
    }

    void addComponents(GameObject& o, const json& list, const std::string& path) {
        if (!list.is_array()) fail(path, "field 'components': expected an array, found " + describeJson(list));
        // The n-th entry of a type sets the n-th component of that type the object has (from
        // its template), or adds one: so an object can carry two sound sources.
        std::map<const TypeInfo*, size_t> seen;
        for (auto& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                fail(path, "expected a component {\"type\": ...}, found " + describeJson(entry));
            const std::string type = entry["type"].get<std::string>();
            const TypeInfo* t = engine_.types().find(type);
            if (!t) fail(path, "unknown component type '" + type + "'");
            if (!t->make) fail(path, "component type '" + type + "' cannot be placed in a file");
            Component* c = nullptr;
            // Counts entries of this type within this list only, so an override's list starts
            // again at the first component.
            size_t nth = seen[t]++;
            // The count drops only on a component of the same type, thanks to the short-circuit.
            // For a second entry nth is 1: the first match lowers it to 0 and the next match is
            // taken. If no such component exists, c stays null and one is added.
            for (auto& existing : o.components())
                if (&existing->type() == t && nth-- == 0) {
                    c = existing.get();
                    break;
                }
            if (!c) c = &o.addByType(*t);
            if (entry.contains("enabled")) {
                const json& en = entry["enabled"];
                if (!en.is_boolean())
                    fail(path, "component '" + type + "': field 'enabled': expected true or false, found " + describeJson(en));
                c->setEnabled(en.get<bool>()); // events wait
            }
            // Fields wait until all objects exist. Entries are loaded in queue order, so when an
            // override sets a field that an earlier entry also set, the override wins.
            pending_.push_back({c, &entry, path});
        }
    }

    // Creates the object, applies its own keys, then builds its children and applies overrides
    // last. The parent exists before its children, so error paths can be taken from it.
    GameObject& build(const json& j, GameObject* parent) {
        const std::string parentPath = parent ? pathOf(*parent) : "";
        if (!j.is_object()) fail(parentPath, "expected an object, found " + describeJson(j));
        std::string name = "GameObject";
        // The name is not known yet if reading it fails, so the error path shows "?" in its place.
        if (j.contains("name")) name = value<std::string>(j["name"], "name", parentPath.empty() ? "?" : parentPath + "/?");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        GameObject* o = nullptr;
        if (j.contains("template")) {
            const std::string tname = value<std::string>(j["template"], "template", path);
            if (!parent && template_) fail(path, "a template's root cannot itself be a template copy");
            TemplateRef t;
            try {
                t = engine_.templateNamed(tname);
            } catch (const SceneError& e) {
                fail(path, std::string("field 'template': ") + e.what());
            }
            o = &engine_.instantiate(*t.root, parent);
            // Only a name written in the file replaces the one the copy got from instantiate.
            if (j.contains("name")) o->name = name;
        } else if (!parent && template_) {
            o = &engine_.createPrototype(name);
        } else {
            o = &engine_.createObject(name, parent);
        }
        if (j.contains("id")) {
            const std::string id = value<std::string>(j["id"], "id", path);
            // The ids belong to this Loader, so they need to be unique within one file only, and
            // "#id" cannot reach into another file. The emplace call reports false for a
            // duplicate.
            if (!ids_.emplace(id, o).second) fail(path, "field 'id': \"" + id + "\" is used twice");
        }
        applyObjectKeys(*o, j, path, true);
        if (j.contains("children")) {
            const json& kids = j["children"];
            if (!kids.is_array()) fail(path, "field 'children': expected an array, found " + describeJson(kids));
            for (auto& k : kids) build(k, o);
        }
        if (j.contains("override")) {
            const json& ov = j["override"];
            if (!ov.is_object()) fail(path, "field 'override': expected {\"Child/Path\": {...}}, found " + describeJson(ov));
            // Runs after the children are built, so a path can reach those listed in the file as
            // well as those that came with the template copy.
            for (auto& [childPath, changes] : ov.items()) {
                GameObject* target = o->findChild(childPath);
                if (!target) fail(path, "field 'override': no child '" + childPath + "'");
                if (!changes.is_object()) fail(path + "/" + childPath, "expected an object, found " + describeJson(changes));
                if (changes.contains("name")) target->name = value<std::string>(changes["name"], "name", path + "/" + childPath);
                applyObjectKeys(*target, changes, path + "/" + childPath, false);
            }
        }
        return *o;
    }

    std::string pathOf(const GameObject& o) const { return o.path(); }

    // Turns a reference into an object or throws FieldError; it does not return null. Works fully
    // only after the build pass, when ids and roots are complete.
    GameObject* resolve(const std::string& ref) const {
        if (ref.starts_with("#")) {
            auto it = ids_.find(ref.substr(1));
            if (it == ids_.end()) throw FieldError("an object id defined in this file", "\"" + ref + "\"");
            return it->second;
        }
        GameObject* found = nullptr;
        if (template_) {
            found = root_ ? root_->findChild(ref) : nullptr;
        } else {
            // For "Main Camera/Panel" slash is 11, first is "Main Camera" and "Panel" is sought
            // below that root. Without a slash, first is the whole reference and the root itself
            // is the result.
            const size_t slash = ref.find('/');
            const std::string first = ref.substr(0, slash);
            for (GameObject* r : roots_)
                if (r->name == first) {
                    found = slash == std::string::npos ? r : r->findChild(ref.substr(slash + 1));
                    // Several roots may share a name, so the search goes on to the next one when
                    // the child is not under this one.
                    if (found) break;
                }
            // The engine-wide search comes second, so a match among this file's own roots takes
            // precedence.
            if (!found) found = engine_.findAny(ref);
        }
        if (!found)
            throw FieldError(template_ ? "a path inside this template (\".\" is its root)" : "the path of an object in this scene",
                             "\"" + ref + "\", which is not there");
        return found;
    }

    void setFields() {
        LoadContext ctx;
        ctx.resolveObject = [this](const std::string& ref) { return resolve(ref); };
        ctx.resolveTemplate = [this](const std::string& name) {
            try {
                return engine_.templateNamed(name);
            } catch (const SceneError& e) {
                throw FieldError("the name of a template under templates/", std::string("\"") + name + "\" (" + e.what() + ")");
            }
        };
        ctx.resources = &engine_.resources();
        for (auto& p : pending_) {
            const std::string& type = p.component->type().name;
            for (auto& [key, v] : p.entry->items()) {
                // These two keys were already handled by addComponents and are not fields of the
                // component.
                if (key == "type" || key == "enabled") continue;
                const FieldInfo* f = p.component->type().field(key);
                if (!f) fail(p.objectPath, "component '" + type + "': unknown field '" + key + "'");
                try {
                    // The loader gets the resolvers through ctx. Errors other than FieldError are
                    // caught as well, so they too are reported with object, component and field.
                    f->load(*p.component, v, ctx);
                } catch (const FieldError& e) {
                    fail(p.objectPath, "component '" + type + "': field '" + key + "': " + e.what());
                } catch (const std::exception& e) {
                    fail(p.objectPath, "component '" + type + "': field '" + key + "': " + e.what());
                }
            }
        }
    }

    Engine& engine_;
    std::filesystem::path file_;
    bool template_;
    GameObject* root_ = nullptr;
    std::vector<GameObject*> roots_;
    std::map<std::string, GameObject*> ids_;
    std::vector<Pending> pending_;
};

} // namespace

void loadSceneFile(Engine& engine, const std::filesystem::path& file) {
    // Declared outside the inner block because the roots are needed after it. That block ends
    // first so that EventHold lets events go before refresh is called.
    std::vector<GameObject*> roots;
    {
        EventHold hold(engine);
        // Covers reading and parsing too, so any failure clears the scene while events are still
        // held, then passes the error on.
        try {
            const json doc = readJson(file);
            Loader loader(engine, file, false);
            libraryErrorsNamed(file, [&] { loader.loadScene(doc); });
            roots = loader.roots();
        } catch (...) {
            engine.clearScene(); // nothing was created yet, so no events run
            throw;
        }
    }
    // Every object exists now; created/enabled run parents first, in file order.
    for (GameObject* r : roots) engine.refresh(*r);
}

GameObject& loadTemplateFile(Engine& engine, const std::filesystem::path& file) {
    // Unlike a scene, the prototype gets no refresh call once it is built. The document is
    // declared before the loader, so it outlives the entry pointers queued there.
    EventHold hold(engine);
    const json doc = readJson(file);
    Loader loader(engine, file, true);
    GameObject* root = nullptr;
    libraryErrorsNamed(file, [&] { root = &loader.loadTemplate(doc); });
    return *root;
}

} // namespace sc
