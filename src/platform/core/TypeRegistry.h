#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/OpArg.h"
#include "platform/core/Resources.h"

namespace sc {

class Routine;

// What a play script or a tool can read from a field: numbers widen to double, references read
// as the object they point at (a component's object for a component reference).
using ScriptValue = std::variant<std::monostate, bool, double, std::string, GameObject*>;

// A field value that does not fit: `expected` and `found` read as a sentence.
struct FieldError : std::runtime_error {
    FieldError(std::string expected_, std::string found_)
        : std::runtime_error("expected " + expected_ + ", found " + found_),
          expected(std::move(expected_)), found(std::move(found_)) {}
    std::string expected, found;
};

// Short description of a JSON value for error messages: `"abc"`, `12`, `an object`.
std::string describeJson(const nlohmann::json& j);

// What scene files need to turn a field's text into a value.
struct LoadContext {
    // Resolves an object reference written in the file being read ("A/B", "." for the template
    // root, "#id"); throws FieldError when nothing is there.
    std::function<GameObject*(const std::string&)> resolveObject;
    std::function<TemplateRef(const std::string&)> resolveTemplate;
    const Resources* resources = nullptr;
};

// Maps objects and components of an original hierarchy to those of its copy; anything outside
// the copied hierarchy maps to itself.
struct Remap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    GameObject* map(GameObject* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* map(Component* c) const {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// How one kind of field value is read from a file, copied into a clone and shown to scripts.
template <class V, class = void>
struct FieldTraits;

struct FieldInfo {
    std::string name;
    std::string expected;
    std::function<void(Component&, const nlohmann::json&, const LoadContext&)> load;
    std::function<void(const Component& from, Component& to, const Remap&)> copy;
    // index < 0 reads the whole field; otherwise one element of an array field.
    std::function<ScriptValue(const Component&, int index)> read;
};

struct OpInfo {
    std::string name;
    bool takesArg = false;
    bool takesObject = false; // its argument is a scene object or one of its components
    std::function<void(Component&, const OpArg&)> call;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&, const OpArg&)> start;
};

// A process-wide shared (static) field of a behaviour class, by "Class.field".
struct SharedField {
    std::string name;
    std::function<ScriptValue()> read;
    std::function<void(const nlohmann::json&)> write;
    std::function<void()> reset; // back to the value it had when registered
};

struct TypeInfo {
    std::string name;
    std::type_index id = typeid(void);
    const TypeInfo* base = nullptr;
    // Whether the type has contact handlers of its own (or its bases do), so that contacts need
    // not be handed to parts that would do nothing with them.
    bool hearsContacts = true;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<RoutineInfo> routines;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    const RoutineInfo* routine(std::string_view n) const;
};

template <class T> class TypeBuilder;

// True unless T leaves every contact handler as Component has it (an override out of reach from
// here counts as one).
template <class T> constexpr bool hearsContacts() {
    if constexpr (requires {
                      &T::onTriggerEnter;
                      &T::onTriggerStay;
                      &T::onTriggerExit;
                      &T::onCollisionEnter;
                      &T::onCollisionStay;
                      &T::onCollisionExit;
                  }) {
        return !(std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> &&
                 std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)> &&
                 std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)> &&
                 std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)> &&
                 std::is_same_v<decltype(&T::onCollisionStay), void (Component::*)(const Collision&)> &&
                 std::is_same_v<decltype(&T::onCollisionExit), void (Component::*)(const Collision&)>);
    } else {
        return true;
    }
}

// Every component type the scene files and scripts can name, with its fields and operations.
class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    template <class T> TypeBuilder<T> type(const std::string& name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index id) const;
    // The type of T, registered without fields when nobody registered it (code-only components).
    template <class T> const TypeInfo& ensure();

    const SharedField* shared(std::string_view qualifiedName) const;
    const std::map<std::string, SharedField, std::less<>>& sharedFields() const { return shared_; }
    // Puts every shared field back to its first value (tests use this between runs).
    void resetShared();

    TypeInfo& addType(std::string name, std::type_index id, std::function<std::unique_ptr<Component>()> make);
    void addShared(SharedField f);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byId_;
    std::map<std::string, SharedField, std::less<>> shared_;
};

// Registers one type: r.type<Foo>("Foo").field("speed", &Foo::speed).op("Go", &Foo::go);
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& r, TypeInfo& t) : registry_(r), type_(t) {}
    const TypeInfo& info() const { return type_; }

    template <class V>
    TypeBuilder& field(const std::string& name, V T::*member) {
        using Tr = FieldTraits<V>;
        FieldInfo f;
        f.name = name;
        f.expected = Tr::expected();
        f.load = [member](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
            Tr::load(static_cast<T&>(c).*member, j, ctx);
        };
        f.copy = [member](const Component& from, Component& to, const Remap& m) {
            Tr::copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, m);
        };
        f.read = [member](const Component& c, int index) { return Tr::read(static_cast<const T&>(c).*member, index); };
        replaceField(std::move(f));
        return *this;
    }

    // A field whose value is one of a set of names; the file may also give the number.
    template <class E>
    TypeBuilder& enumField(const std::string& name, E T::*member, std::vector<std::pair<std::string, E>> names) {
        FieldInfo f;
        f.name = name;
        f.expected = "one of";
        for (size_t i = 0; i < names.size(); ++i) f.expected += (i ? ", \"" : " \"") + names[i].first + "\"";
        f.load = [member, names, expected = f.expected](Component& c, const nlohmann::json& j, const LoadContext&) {
            if (j.is_string())
                for (auto& [n, v] : names)
                    if (n == j.get<std::string>()) {
                        static_cast<T&>(c).*member = v;
                        return;
                    }
            if (j.is_number_integer())
                for (auto& [n, v] : names)
                    if (static_cast<long long>(v) == j.get<long long>()) {
                        static_cast<T&>(c).*member = v;
                        return;
                    }
            throw FieldError(expected, describeJson(j));
        };
        f.copy = [member](const Component& from, Component& to, const Remap&) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        f.read = [member, names](const Component& c, int) -> ScriptValue {
            auto v = static_cast<const T&>(c).*member;
            for (auto& [n, e] : names)
                if (e == v) return n;
            return static_cast<double>(static_cast<long long>(v));
        };
        replaceField(std::move(f));
        return *this;
    }

    // A field kept by accessor functions, for state that needs work when it changes.
    template <class V>
    TypeBuilder& property(const std::string& name, V (T::*getter)() const, void (T::*setter)(V)) {
        using Tr = FieldTraits<std::decay_t<V>>;
        FieldInfo f;
        f.name = name;
        f.expected = Tr::expected();
        f.load = [setter](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
            std::decay_t<V> v{};
            Tr::load(v, j, ctx);
            (static_cast<T&>(c).*setter)(v);
        };
        f.copy = [getter, setter](const Component& from, Component& to, const Remap& m) {
            std::decay_t<V> v{};
            Tr::copy((static_cast<const T&>(from).*getter)(), v, m);
            (static_cast<T&>(to).*setter)(v);
        };
        f.read = [getter](const Component& c, int index) { return Tr::read((static_cast<const T&>(c).*getter)(), index); };
        replaceField(std::move(f));
        return *this;
    }

    // State that scripts and tools may read but scene files may not set.
    template <class V>
    TypeBuilder& readOnly(const std::string& name, V (T::*getter)() const) {
        using Tr = FieldTraits<std::decay_t<V>>;
        FieldInfo f;
        f.name = name;
        f.expected = "nothing (it is only read)";
        f.load = [expected = f.expected](Component&, const nlohmann::json& j, const LoadContext&) {
            throw FieldError(expected, describeJson(j));
        };
        f.copy = [](const Component&, Component&, const Remap&) {};
        f.read = [getter](const Component& c, int index) { return Tr::read((static_cast<const T&>(c).*getter)(), index); };
        replaceField(std::move(f));
        return *this;
    }

    TypeBuilder& op(const std::string& name, void (T::*fn)()) {
        return addOp(name, false, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(int)) {
        return addOp(name, true, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argToInt(a)); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(float)) {
        return addOp(name, true, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argToFloat(a)); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(bool)) {
        return addOp(name, true, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argToInt(a) != 0); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(const std::string&)) {
        return addOp(name, true, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argToString(a)); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(std::string)) {
        return addOp(name, true, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argToString(a)); });
    }
    // Operations with an object argument: the object, or a component of a type (a camera, say),
    // which may come as that component or as an object that carries one. A missing or destroyed
    // argument arrives as nullptr.
    TypeBuilder& op(const std::string& name, void (T::*fn)(GameObject*)) {
        addOp(name, true, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argToObject(a)); });
        type_.ops.back().takesObject = true;
        return *this;
    }
    template <class U>
        requires std::is_base_of_v<Component, U>
    TypeBuilder& op(const std::string& name, void (T::*fn)(U*)) {
        addOp(name, true, [fn](Component& c, const OpArg& a) {
            Component* got = argToComponent(a, [](const Component& x) { return dynamic_cast<const U*>(&x) != nullptr; });
            (static_cast<T&>(c).*fn)(static_cast<U*>(got));
        });
        type_.ops.back().takesObject = true;
        return *this;
    }

    // A timed sequence that can be started by name (with at most one argument).
    TypeBuilder& routine(const std::string& name, Routine (T::*fn)()) {
        return addRoutine(name, [fn](Component& c, const OpArg&) { return (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& routine(const std::string& name, Routine (T::*fn)(int)) {
        return addRoutine(name, [fn](Component& c, const OpArg& a) { return (static_cast<T&>(c).*fn)(argToInt(a)); });
    }
    TypeBuilder& routine(const std::string& name, Routine (T::*fn)(float)) {
        return addRoutine(name, [fn](Component& c, const OpArg& a) { return (static_cast<T&>(c).*fn)(argToFloat(a)); });
    }
    TypeBuilder& routine(const std::string& name, Routine (T::*fn)(std::string)) {
        return addRoutine(name, [fn](Component& c, const OpArg& a) { return (static_cast<T&>(c).*fn)(argToString(a)); });
    }

    // A process-wide shared field, seen by scripts as "Type.name".
    template <class V>
    TypeBuilder& shared(const std::string& name, V* variable) {
        using Tr = FieldTraits<V>;
        SharedField s;
        s.name = type_.name + "." + name;
        s.read = [variable] { return Tr::read(*variable, -1); };
        s.write = [variable](const nlohmann::json& j) { Tr::load(*variable, j, LoadContext{}); };
        s.reset = [variable, initial = *variable] { *variable = initial; };
        registry_.addShared(std::move(s));
        return *this;
    }

    // Takes over the fields, operations and sequences of an already registered base type.
    template <class B>
        requires std::is_base_of_v<B, T>
    TypeBuilder& inherits() {
        const TypeInfo* base = registry_.find(typeid(B));
        if (!base) throw std::logic_error(type_.name + ": base type registered after it");
        type_.base = base;
        for (auto& f : base->fields) type_.fields.push_back(f);
        for (auto& o : base->ops) type_.ops.push_back(o);
        for (auto& r : base->routines) type_.routines.push_back(r);
        return *this;
    }

private:
    void replaceField(FieldInfo f) {
        for (auto& old : type_.fields)
            if (old.name == f.name) {
                old = std::move(f);
                return;
            }
        type_.fields.push_back(std::move(f));
    }
    TypeBuilder& addOp(const std::string& name, bool takesArg, std::function<void(Component&, const OpArg&)> fn) {
        type_.ops.push_back({name, takesArg, false, std::move(fn)});
        return *this;
    }
    TypeBuilder& addRoutine(const std::string& name, std::function<Routine(Component&, const OpArg&)> fn) {
        type_.routines.push_back({name, std::move(fn)});
        return *this;
    }

    TypeRegistry& registry_;
    TypeInfo& type_;
};

template <class T>
TypeBuilder<T> TypeRegistry::type(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    std::function<std::unique_ptr<Component>()> make;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        make = [] { return std::make_unique<T>(); };
    TypeInfo& info = addType(name, typeid(T), std::move(make));
    info.hearsContacts = hearsContacts<T>();
    return TypeBuilder<T>(*this, info);
}

template <class T>
const TypeInfo& TypeRegistry::ensure() {
    if (const TypeInfo* t = find(typeid(T))) return *t;
    return type<T>(typeid(T).name()).info();
}

// ---- field kinds --------------------------------------------------------------------------

namespace detail {
float jsonNumber(const nlohmann::json& j, const char* expected);
Vec3 jsonVec(const nlohmann::json& j, int n, const char* expected);
} // namespace detail

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static std::string expected() { return std::is_integral_v<V> ? "a whole number" : "a number"; }
    static void load(V& v, const nlohmann::json& j, const LoadContext&) {
        // A number that does not fit (1e39 for a float, 4294967301 for an int) is refused rather
        // than read as infinity or wrapped.
        auto n = jsonAs<V>(j);
        if (!n) throw FieldError(expected() + (j.is_number() ? " that fits" : ""), describeJson(j));
        v = *n;
    }
    static void copy(const V& a, V& b, const Remap&) { b = a; }
    static ScriptValue read(const V& v, int) { return static_cast<double>(v); }
};

template <>
struct FieldTraits<bool> {
    static std::string expected() { return "true or false"; }
    static void load(bool& v, const nlohmann::json& j, const LoadContext&) {
        if (!j.is_boolean()) throw FieldError(expected(), describeJson(j));
        v = j.get<bool>();
    }
    static void copy(const bool& a, bool& b, const Remap&) { b = a; }
    static ScriptValue read(const bool& v, int) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static std::string expected() { return "a string"; }
    static void load(std::string& v, const nlohmann::json& j, const LoadContext&) {
        if (!j.is_string()) throw FieldError(expected(), describeJson(j));
        v = j.get<std::string>();
    }
    static void copy(const std::string& a, std::string& b, const Remap&) { b = a; }
    static ScriptValue read(const std::string& v, int) { return v; }
};

template <>
struct FieldTraits<Vec2> {
    static std::string expected() { return "[x, y]"; }
    static void load(Vec2& v, const nlohmann::json& j, const LoadContext&) {
        Vec3 t = detail::jsonVec(j, 2, "[x, y]");
        v = {t.x, t.y};
    }
    static void copy(const Vec2& a, Vec2& b, const Remap&) { b = a; }
    static ScriptValue read(const Vec2& v, int i) { return i == 1 ? double(v.y) : double(v.x); }
};

template <>
struct FieldTraits<Vec3> {
    static std::string expected() { return "[x, y, z]"; }
    static void load(Vec3& v, const nlohmann::json& j, const LoadContext&) { v = detail::jsonVec(j, 3, "[x, y, z]"); }
    static void copy(const Vec3& a, Vec3& b, const Remap&) { b = a; }
    static ScriptValue read(const Vec3& v, int i) { return double(v[i < 0 || i > 2 ? 0 : i]); }
};

// Rotations are written as orientation angles [pitch, heading, roll] in degrees.
template <>
struct FieldTraits<Quat> {
    static std::string expected() { return "[pitch, heading, roll]"; }
    static void load(Quat& v, const nlohmann::json& j, const LoadContext&) {
        v = fromEuler(detail::jsonVec(j, 3, "[pitch, heading, roll]"));
    }
    static void copy(const Quat& a, Quat& b, const Remap&) { b = a; }
    static ScriptValue read(const Quat& v, int i) { return double(toEuler(v)[i < 0 || i > 2 ? 0 : i]); }
};

template <>
struct FieldTraits<Color> {
    static std::string expected() { return "a colour [r, g, b(, a)] or \"#rrggbb\""; }
    static void load(Color& v, const nlohmann::json& j, const LoadContext&) {
        try {
            v = colorFromJson(j);
        } catch (const std::invalid_argument&) {
            throw FieldError(expected(), describeJson(j));
        }
    }
    static void copy(const Color& a, Color& b, const Remap&) { b = a; }
    static ScriptValue read(const Color& v, int i) {
        const float c[4] = {v.r, v.g, v.b, v.a};
        return double(c[i < 0 || i > 3 ? 0 : i]);
    }
};

template <>
struct FieldTraits<Ref<GameObject>> {
    static std::string expected() { return "an object reference (a path, \"#id\" or null)"; }
    static void load(Ref<GameObject>& v, const nlohmann::json& j, const LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string() || !ctx.resolveObject) throw FieldError(expected(), describeJson(j));
        v.reset(ctx.resolveObject(j.get<std::string>()));
    }
    static void copy(const Ref<GameObject>& a, Ref<GameObject>& b, const Remap& m) { b.reset(m.map(a.get())); }
    static ScriptValue read(const Ref<GameObject>& v, int) { return v.get(); }
};

// A component reference names the object that carries it; the first component of the field's
// type on that object is taken.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string expected() { return "a reference to an object with that component (a path, \"#id\" or null)"; }
    static void load(Ref<C>& v, const nlohmann::json& j, const LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string() || !ctx.resolveObject) throw FieldError(expected(), describeJson(j));
        GameObject* o = ctx.resolveObject(j.get<std::string>());
        C* c = o ? o->get<C>() : nullptr;
        if (!c) throw FieldError("an object with the component this field holds", "\"" + j.get<std::string>() + "\" without it");
        v.reset(c);
    }
    static void copy(const Ref<C>& a, Ref<C>& b, const Remap& m) {
        C* c = a.get();
        b.reset(c ? static_cast<C*>(m.map(static_cast<Component*>(c))) : nullptr);
    }
    static ScriptValue read(const Ref<C>& v, int) { return v ? &v.get()->object() : static_cast<GameObject*>(nullptr); }
};

template <>
struct FieldTraits<TemplateRef> {
    static std::string expected() { return "a template name"; }
    static void load(TemplateRef& v, const nlohmann::json& j, const LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string() || !ctx.resolveTemplate) throw FieldError(expected(), describeJson(j));
        v = ctx.resolveTemplate(j.get<std::string>());
    }
    static void copy(const TemplateRef& a, TemplateRef& b, const Remap& m) { b = {a.name, m.map(a.root)}; }
    static ScriptValue read(const TemplateRef& v, int) { return v.name; }
};

template <class R, R (Resources::*lookup)(const std::string&) const>
struct ResourceTraits {
    static std::string expected() { return "a resource name"; }
    static void load(R& v, const nlohmann::json& j, const LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string() || !ctx.resources) throw FieldError(expected(), describeJson(j));
        v = (ctx.resources->*lookup)(j.get<std::string>());
        if (!v) throw FieldError("a known resource name", describeJson(j));
    }
    static void copy(const R& a, R& b, const Remap&) { b = a; }
    static ScriptValue read(const R& v, int) { return v ? v->name : std::string(); }
};

template <> struct FieldTraits<MaterialRef> : ResourceTraits<MaterialRef, &Resources::material> {};
template <> struct FieldTraits<ClipRef> : ResourceTraits<ClipRef, &Resources::clip> {};
template <> struct FieldTraits<TextureRef> : ResourceTraits<TextureRef, &Resources::texture> {};

template <class E>
struct FieldTraits<std::vector<E>> {
    static std::string expected() { return "an array of " + FieldTraits<E>::expected(); }
    static void load(std::vector<E>& v, const nlohmann::json& j, const LoadContext& ctx) {
        if (!j.is_array()) throw FieldError(expected(), describeJson(j));
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldTraits<E>::load(out[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError(e.expected + " at [" + std::to_string(i) + "]", e.found);
            }
        }
        v = std::move(out);
    }
    static void copy(const std::vector<E>& a, std::vector<E>& b, const Remap& m) {
        b.resize(a.size());
        for (size_t i = 0; i < a.size(); ++i) FieldTraits<E>::copy(a[i], b[i], m);
    }
    static ScriptValue read(const std::vector<E>& v, int i) {
        if (i < 0) return static_cast<double>(v.size());
        if (static_cast<size_t>(i) >= v.size()) return std::monostate{};
        return FieldTraits<E>::read(v[static_cast<size_t>(i)], -1);
    }
};

} // namespace sc
