/*
 * Reaches components through their registered type, operation and field names, so callers need not
 * include the classes. callNamed finds its target with behaviourNamed, while both setNamedField
 * overloads go through load, which uses the same field loader as scene data.
 */
#include "level/ByName.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace sc {

Component* behaviourNamed(GameObject* object, std::string_view type) {
    return object ? object->getByTypeName(type) : nullptr;
}

std::string logPrefix(const Component& c) { return c.object().path() + ": " + c.type().name + ": "; }

bool callNamed(Component& caller, GameObject* object, std::string_view type, std::string_view op,
               std::string_view why, const OpArg& arg) {
    Component* target = behaviourNamed(object, type);
    // A null object gives a null target, so this one test covers all three failures; the message
    // below tests the object first because it needs its path.
    if (!target || !caller.engine().callOp(*target, op, arg)) {
        caller.engine().log().error(logPrefix(caller) + "cannot call " + std::string(type) + "." + std::string(op) +
                                    " " + std::string(why) +
                                    (!object ? ": the object is missing"
                                     : !target ? ": " + object->path() + " has no " + std::string(type)
                                               : ": it has no such operation"));
        return false;
    }
    return true;
}

namespace {

bool load(Component& c, std::string_view field, const nlohmann::json& value, GameObject* target) {
    const FieldInfo* f = c.type().field(field);
    if (!f) return false;
    LoadContext ctx;
    // The resolver ignores the name it is asked for and always returns the given target, so the
    // text passed by setNamedField does not matter.
    ctx.resolveObject = [target](const std::string&) { return target; };
    try {
        f->load(c, value, ctx);
        return true;
    } catch (const FieldError&) {
        return false;
    }
}

} // namespace

bool setNamedField(Component& c, std::string_view field, float value) { return load(c, field, value, nullptr); }

bool setNamedField(Component& c, std::string_view field, GameObject* target) {
    // The reference is handed over through the loader's resolver, as a scene file would give it.
    return target ? load(c, field, "target", target) : load(c, field, nullptr, nullptr);
}

} // namespace sc
