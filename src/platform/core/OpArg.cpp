/*
 * Reads an operation's argument as the type the operation wants, whichever alternative the variant
 * holds. Numbers and text convert into each other, while a component can stand for its object and
 * an object for one of its components.
 */
#include "platform/core/OpArg.h"

#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sc {

// No argument or an object gives 0, but bad text throws: std::stoi itself refuses text without
// leading digits or out of range.
int argToInt(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* s = std::get_if<std::string>(&a)) {
        size_t used = 0;
        int v = std::stoi(*s, &used);
        // std::stoi stops at the first character it cannot use, so for \"12px\" used is 2 of 4 and
        // the text is refused.
        if (used != s->size()) throw std::invalid_argument("not a whole number: " + *s);
        return v;
    }
    return 0;
}

float argToFloat(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) {
        size_t used = 0;
        float v = std::stof(*s, &used);
        if (used != s->size()) throw std::invalid_argument("not a number: " + *s);
        return v;
    }
    return 0;
}

std::string argToString(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    // std::to_string writes six decimals, so 1.5 becomes \"1.500000\".
    if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (GameObject* o = argToObject(a)) return o->name;
    return {};
}

GameObject* argToObject(const OpArg& a) {
    if (auto* o = std::get_if<Ref<GameObject>>(&a)) return o->get();
    if (auto* c = std::get_if<Ref<Component>>(&a))
        if (Component* comp = c->get()) return &comp->object();
    return nullptr;
}

Component* argToComponent(const OpArg& a, bool (*fits)(const Component&)) {
    if (auto* c = std::get_if<Ref<Component>>(&a)) {
        Component* comp = c->get();
        // A component that does not fit gives nullptr; its siblings on the same object are not
        // searched.
        return comp && fits(*comp) ? comp : nullptr;
    }
    if (auto* o = std::get_if<Ref<GameObject>>(&a))
        if (GameObject* obj = o->get())
            for (auto& comp : obj->components())
                if (fits(*comp)) return comp.get();
    return nullptr;
}

} // namespace sc
