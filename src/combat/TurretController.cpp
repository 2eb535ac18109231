/*
 * Fires rockets from a list of launch points while the pointer is held. nextFire counts the
 * seconds since the last shot and must exceed delay; shoot resets it and moves rocketIndex on, and
 * onUpdate wraps that index before the next shot.
 */
#include "combat/TurretController.h"

#include <string>

#include "combat/CombatScene.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"

namespace sc {

void TurretController::onStart() {
    if (rocketSpawn.size() != 16)
        logMissing(*this, "rocketSpawn holds " + std::to_string(rocketSpawn.size()) + " launch points, not 16; they are used in turn all the same");
}

void TurretController::onUpdate() {
    nextFire += deltaTime();
    if (!Input::of(engine()).pointerHeld() || nextFire <= delay) return;
    // A list shorter than sixteen wraps by its own size, so no point past its end is used.
    const int count = static_cast<int>(rocketSpawn.size());
    // With three points the index runs 0, 1, 2, and the 3 left by the last shot becomes 0 here,
    // before shoot uses it to index the list.
    if (rocketIndex >= 16 || rocketIndex >= count) rocketIndex = 0;
    shoot();
    engine().log().write(std::to_string(rocketIndex));
}

void TurretController::shoot() {
    nextFire = 0;
    if (rocketSpawn.empty()) return;
    GameObject* point = rocketSpawn[static_cast<size_t>(rocketIndex)].get();
    if (point && rocket) {
        GameObject& r = engine().instantiate(rocket, point->position(), rocket.root->rotation());
        if (auto* rb = r.get<RigidBody>()) rb->addForce(Vec3(-1, 0, 0) * rocketSpeed * deltaTime());
    }
    // Moves on even when the point is gone or no rocket is set, so a missing point costs one turn
    // and does not block the rest.
    ++rocketIndex;
}

} // namespace sc
