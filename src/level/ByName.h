#pragma once
#include <string>
#include <string_view>

#include "platform/core/OpArg.h"

namespace sc {

class Component;
class GameObject;

// Behaviours of other subsystems (the dialog controller, the follow camera, the vehicle
// manager) are reached by their registered names, so a goal or a camera shot keeps working
// with whichever implementation the scene carries.

// The first behaviour of that registered type on `object`; nullptr when there is none.
Component* behaviourNamed(GameObject* object, std::string_view type);

// Calls `op` on the behaviour `type` of `object`. When the object, the behaviour or the
// operation is missing it logs an error naming `caller` and `why` and returns false.
bool callNamed(Component& caller, GameObject* object, std::string_view type, std::string_view op,
               std::string_view why, const OpArg& arg = {});

// Sets a registered field of `c` by name; false when it has no such field or the value does
// not fit.
bool setNamedField(Component& c, std::string_view field, float value);
bool setNamedField(Component& c, std::string_view field, GameObject* target);

// "path: Type: " for log lines about `c`.
std::string logPrefix(const Component& c);

} // namespace sc
