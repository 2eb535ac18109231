/*
 * Every collision activates the explosion object and plays the clip; nothing here deactivates it.
 */
#include "combat/Fires.h"

#include "combat/CombatScene.h"
#include "platform/core/GameObject.h"

namespace sc {

void Fires::onCollisionEnter(const Collision&) {
    if (GameObject* e = Explosion.get()) e->setActive(true);
    playOnce(object(), ExplosionClip);
}

} // namespace sc
