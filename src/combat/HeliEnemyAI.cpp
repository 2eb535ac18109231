/*
 * Switches the helicopter between flying its route and fighting, by its distance to the object
 * tagged Player. The route is flown by the MoveTowards on the same object, and this class only
 * flips its isMove. The gun is switched off in onStart and enabled by attack, which must first
 * activate the child that carries it. Without a player onUpdate does nothing.
 */
#include "combat/HeliEnemyAI.h"

#include <algorithm>

#include "combat/CombatScene.h"
#include "combat/EnemyConterShooting.h"
#include "combat/EnemyController.h"
#include "combat/MoveTowards.h"
#include "platform/core/Engine.h"

namespace sc {

namespace {
EnemyConterShooting* gunOf(GameObject& heli) {
    return heli.childCount() > 0 ? heli.child(0)->getInChildren<EnemyConterShooting>(true) : nullptr;
}
} // namespace

void HeliEnemyAI::onStart() {
    if (EnemyConterShooting* gun = gunOf(object())) gun->setEnabled(false);
    else logMissing(*this, "no gun (EnemyConterShooting) under the first child: the helicopter cannot shoot");
    target.reset(engine().findWithTag("Player"));
}

void HeliEnemyAI::onUpdate() {
    GameObject* player = target.get();
    if (!player) return;
    if (glm::length(player->position() - object().position()) < lookAtRange) {
        setRoute(false);
        turnToPlayer();
        attack();
    } else {
        setRoute(true);
    }
    // Once hurt it keeps attacking, wherever the player goes.
    if (const auto* enemy = object().get<EnemyController>(); enemy && enemy->health() < 1) {
        attack();
        turnToPlayer();
        setRoute(false);
    }
}

void HeliEnemyAI::setRoute(bool on) {
    if (auto* route = object().get<MoveTowards>()) route->isMove = on;
}

void HeliEnemyAI::turnToPlayer() {
    const Vec3 to = target.get()->position() - object().position();
    const Quat facing = lookRotation(to, Vec3(0, 1, 0), object().rotation());
    // The turn covers a share of the remaining angle, 12% for a frame of 0.02 s; the cap at 1
    // keeps a long frame from turning past the player.
    object().setRotation(glm::slerp(object().rotation(), facing, std::min(1.0f, deltaTime() * 6)));
}

void HeliEnemyAI::attack() {
    if (object().childCount() == 0) return;
    object().child(0)->setActive(true);
    if (EnemyConterShooting* gun = gunOf(object())) gun->setEnabled(true);
}

} // namespace sc
