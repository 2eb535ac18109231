#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace sc {

// Shows or hides a scene object a behaviour was given. An empty or destroyed reference is
// skipped, so one object missing from a scene does not stop the rest of a dialog from opening.
inline void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

} // namespace sc
