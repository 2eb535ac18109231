/*
 * Turns collision hits into wear on the car and lets a key press clear it.
 */
#include "platform/kit/VehicleDamage.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/physics/Collision.h"
#include "platform/core/Engine.h"

namespace sc {

void VehicleDamage::repair() {
    damage = 0;
    impacts = 0;
}

void VehicleDamage::onCollisionEnter(const Collision& c) {
    const float speed = std::abs(glm::dot(c.relativeVelocity, c.normal));
    if (speed <= impactThreshold) return;
    ++impacts;
    // Only the excess over the threshold counts: with the defaults, a 14 m/s hit adds 10 * 0.02 =
    // 0.2.
    damage = std::clamp(damage + (speed - impactThreshold) * damagePerImpact, 0.0f, 1.0f);
}

void VehicleDamage::onUpdate() {
    if (enableRepairKey && Input::of(engine()).keyDown(repairKey)) repair();
}

} // namespace sc
