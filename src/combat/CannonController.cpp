#include "combat/CannonController.h"

#include <cmath>

#include "audio/SoundFX.h"
#include "combat/CombatScene.h"
#include "platform/core/Engine.h"

namespace sc {

void CannonController::onStart() {
    if (object().childCount() > 0) turret.reset(object().child(0));
    if (GameObject* t = turret.get(); t && t->childCount() > 0) bulletSpawnPoint.reset(t->child(0));
    if (GameObject* board = engine().find("SoundFX")) soundFx.reset(board->get<SoundFX>());
    if (!bulletSpawnPoint) logMissing(*this, "the cannon needs a turret (first child) with a muzzle (its first child)");
}

void CannonController::onUpdate() {
    if (!fire) return;
    const float dt = deltaTime();
    const Vec3 d = object().position() - target;
    if (GameObject* t = turret.get(); t && (d.x != 0 || d.y != 0 || d.z != 0)) {
        const float angle = std::atan2(d.y, d.x) * 57.29578f + 10;
        const Quat aim = glm::angleAxis(glm::radians(angle), Vec3(0, 0, 1));
        object().setRotation(glm::slerp(t->rotation(), aim, dt * turretRotSpeed));
    }
    elapsedTime += dt;
    if (elapsedTime < shootRate) return;
    elapsedTime = 0;
    if (SoundFX* fx = soundFx.get()) fx->CannonFire();
    if (GameObject* muzzle = bulletSpawnPoint.get(); muzzle && Bullet)
        engine().instantiate(Bullet, muzzle->position(), muzzle->rotation());
}

} // namespace sc
