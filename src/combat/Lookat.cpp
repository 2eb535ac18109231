/*
 * Faces the player afresh every frame, without easing; with no player the rotation stays.
 */
#include "combat/Lookat.h"

#include "platform/core/GameObject.h"

namespace sc {

void Lookat::onUpdate() {
    if (GameObject* p = player.get())
        object().setRotation(lookRotation(p->position() - object().position(), Vec3(0, 1, 0), object().rotation()));
}

} // namespace sc
