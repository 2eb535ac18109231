/*
 * Sets the velocity once, at start; a copy without a rigid body only logs the lack.
 */
#include "combat/LaunchForward.h"

#include "combat/CombatScene.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"

namespace sc {

void LaunchForward::onStart() {
    if (auto* rb = object().get<RigidBody>()) rb->setVelocity(object().forward() * speed);
    else logMissing(*this, "a launched projectile needs a rigid body");
}

} // namespace sc
