/*
 * Keeps the table of component types and shared fields that loading and scripts look up by name,
 * and words the errors for JSON values that do not fit. Registration fills the maps through
 * addType and addShared; the find functions then only read them, giving nullptr for an unknown
 * name.
 */
#include "platform/core/TypeRegistry.h"

namespace sc {

std::string describeJson(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array of " + std::to_string(j.size());
    case nlohmann::json::value_t::string: {
        const std::string& s = j.get_ref<const std::string&>();
        // Cut by bytes, so a 41-byte string shows its first 40 and then "...".
        return "\"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
    }
    default: return quoteJson(j);
    }
}

namespace detail {

float jsonNumber(const nlohmann::json& j, const char* expected) {
    auto v = jsonAs<float>(j);
    if (!v) throw FieldError(expected, describeJson(j));
    return *v;
}

// The result is a Vec3 even for n = 2, where z stays 0; n above 3 would index past it.
Vec3 jsonVec(const nlohmann::json& j, int n, const char* expected) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) throw FieldError(expected, describeJson(j));
    Vec3 v(0);
    for (int i = 0; i < n; ++i) v[i] = jsonNumber(j[static_cast<size_t>(i)], expected);
    return v;
}

} // namespace detail

template <class List>
static auto* byName(const List& list, std::string_view n) {
    for (auto& e : list)
        if (e.name == n) return &e;
    // The cast gives both returns one type, which the deduced return type needs.
    return static_cast<decltype(&list.front())>(nullptr);
}

const FieldInfo* TypeInfo::field(std::string_view n) const { return byName(fields, n); }
const OpInfo* TypeInfo::op(std::string_view n) const { return byName(ops, n); }
const RoutineInfo* TypeInfo::routine(std::string_view n) const { return byName(routines, n); }

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::addType(std::string name, std::type_index id, std::function<std::unique_ptr<Component>()> make) {
    // Checked before anything is stored, so a refused name leaves both maps as they were.
    if (byName_.count(name)) throw std::logic_error("component type registered twice: " + name);
    auto t = std::make_unique<TypeInfo>();
    t->name = name;
    t->id = id;
    t->make = std::move(make);
    TypeInfo& ref = *t;
    byName_.emplace(std::move(name), std::move(t));
    // byName_ owns the TypeInfo on the heap, so this pointer holds while the map grows.
    byId_[id] = &ref;
    return ref;
}

void TypeRegistry::addShared(SharedField f) {
    // Copied first because f is moved from in the same call that needs its name as key.
    std::string key = f.name;
    shared_.insert_or_assign(std::move(key), std::move(f));
}

const SharedField* TypeRegistry::shared(std::string_view qualifiedName) const {
    auto it = shared_.find(qualifiedName);
    return it == shared_.end() ? nullptr : &it->second;
}

void TypeRegistry::resetShared() {
    for (auto& [name, f] : shared_) f.reset();
}

} // namespace sc
