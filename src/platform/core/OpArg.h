#pragma once
#include <string>
#include <variant>

#include "platform/core/Ref.h"

namespace sc {

class Component;
class GameObject;

// The single optional argument of an operation called by name, by a button, a message, a timed
// call or a play script: a number, a text, or an object (a scene object, or one of its
// components such as a camera). Objects are held as safe references: one destroyed before the
// call arrives reads as none.
using OpArg = std::variant<std::monostate, int, float, std::string, Ref<GameObject>, Ref<Component>>;

inline bool hasArg(const OpArg& a) { return !std::holds_alternative<std::monostate>(a); }
int argToInt(const OpArg& a);
float argToFloat(const OpArg& a);
std::string argToString(const OpArg& a);
// The object argument, or the object of a component argument; nullptr for anything else and for
// a destroyed one.
GameObject* argToObject(const OpArg& a);
// A component argument that passes `fits`, or the first component that does on an object
// argument; nullptr otherwise.
Component* argToComponent(const OpArg& a, bool (*fits)(const Component&));

} // namespace sc
