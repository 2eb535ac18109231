/*
 * Turns a cannon toward a fixed target and spawns a shell when its timer fills. onStart finds the
 * turret, the muzzle, the sound board and an owning enemy; onUpdate needs fire set and the owner
 * not dead, then turns and counts time. The timer stands still while fire is off and keeps what it
 * had.
 */
#include "combat/CannonController.h"

#include <cmath>

#include "audio/SoundFX.h"
#include "combat/CombatScene.h"
#include "combat/DestroyController.h"
#include "combat/EnemyController.h"
#include "platform/core/Engine.h"

namespace sc {

void CannonController::onStart() {
    if (object().childCount() > 0) turret.reset(object().child(0));
    if (GameObject* t = turret.get(); t && t->childCount() > 0) bulletSpawnPoint.reset(t->child(0));
    if (GameObject* board = engine().find("SoundFX")) soundFx.reset(board->get<SoundFX>());
    owner_.reset(object().getInParent<EnemyController>());
    if (!bulletSpawnPoint) logMissing(*this, "the cannon needs a turret (first child) with a muzzle (its first child)");
}

void CannonController::Turn(float dt) {
    GameObject* t = turret.get();
    if (!t) return;
    // Worked in the mount's space: the world's when there is no mount.
    const GameObject* mount = object().parent();
    const Vec3 aimAt = mount ? mount->inverseTransformPoint(target) : target;
    const Vec3 d = object().localPosition() - aimAt;
    if (d.x == 0 && d.y == 0 && d.z == 0) return;
    // d points from the target back to the cannon: a target straight along +x gives 180 degrees,
    // and the fixed 10 makes it 190.
    const float angle = std::atan2(d.y, d.x) * 57.29578f + 10;
    const Quat aim = glm::angleAxis(glm::radians(angle), Vec3(0, 0, 1));
    const Quat from = mount ? glm::inverse(mount->rotation()) * t->rotation() : t->rotation();
    // dt * turretRotSpeed is the share of the way from the turret's present rotation to aim: 0.02
    // * 0.5 covers 1% in a frame.
    object().setLocalRotation(glm::slerp(from, aim, dt * turretRotSpeed));
}

void CannonController::onUpdate() {
    if (!fire) return;
    if (const EnemyController* e = owner_.get(); e && e->isDead) return;
    const float dt = deltaTime();
    Turn(dt);
    elapsedTime += dt;
    if (elapsedTime < shootRate) return;
    elapsedTime = 0;
    if (SoundFX* fx = soundFx.get()) fx->CannonFire();
    GameObject* muzzle = bulletSpawnPoint.get();
    if (!muzzle || !Bullet) return;
    GameObject& shell = engine().instantiate(Bullet, muzzle->position(), muzzle->rotation());
    // The cannon's shells are the enemy's: they must not hold or re-arm the player's gun.
    if (auto* shot = shell.get<DestroyController>()) shot->playerShot = false;
}

} // namespace sc
