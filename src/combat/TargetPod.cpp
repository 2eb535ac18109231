/*
 * Faces arrowTarget afresh every frame, without easing; with no target the rotation stays.
 */
#include "combat/TargetPod.h"

#include "platform/core/GameObject.h"

namespace sc {

void TargetPod::onUpdate() {
    if (GameObject* t = arrowTarget.get())
        object().setRotation(lookRotation(t->position() - object().position(), Vec3(0, 1, 0), object().rotation()));
}

} // namespace sc
