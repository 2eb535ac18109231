/*
 * Runs an enemy's gun from the physics step: it checks the owner, the range and the clock, then
 * turns the fire point and shoots. onStart finds the owner and the player once; without a player
 * nothing is fired.
 */
#include "combat/EnemyConterShooting.h"

#include "combat/CombatScene.h"
#include "combat/DestroyController.h"
#include "combat/EnemyController.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"

namespace sc {

void EnemyConterShooting::onStart() {
    GameObject* root = object().parent();
    // The first parent is taken above, so two more turns reach the third level.
    for (int i = 1; i < 3 && root; ++i) root = root->parent();
    if (root) owner_.reset(root->get<EnemyController>());
    if (!owner_) logMissing(*this, "no EnemyController three levels up: the gun fires whatever happens to its enemy");
    if (!player) player.reset(engine().findWithTag("Player"));
    if (!player) logMissing(*this, "no player to shoot at");
}

void EnemyConterShooting::onFixedUpdate() {
    if (const EnemyController* enemy = owner_.get(); enemy && enemy->isDead) return;
    GameObject* target = player.get();
    if (!target) return;
    const float now = static_cast<float>(engine().time().time);
    if (glm::length(object().position() - target->position()) >= distance || now <= nextAttack) return;
    nextAttack = now + attackRate;
    if (GameObject* point = EnemyFirePoint.get())
        point->setRotation(lookRotation(target->position() - point->position(), Vec3(0, 1, 0), point->rotation()));
    Fire();
}

void EnemyConterShooting::Fire() {
    playOnce(object(), FireAudio);
    if (!bulletPrefab) return;
    GameObject& shot = engine().instantiate(bulletPrefab, object().position(), object().rotation());
    // DestroyController::onStart locks the player's gun when this flag is true.
    if (auto* d = shot.get<DestroyController>()) d->playerShot = false;
    // speed is scaled by the step length: 1000 at a 0.02 s step gives 20 units per second.
    if (auto* rb = shot.get<RigidBody>()) rb->setVelocity(object().forward() * speed * engine().time().fixedDeltaTime);
}

} // namespace sc
