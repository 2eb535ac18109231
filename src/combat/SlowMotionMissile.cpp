/*
 * Casts a ray forward each frame and keeps two things up to date: the shared flag slowMotionSet,
 * from the health bar of the enemy it meets, and halted_, the movers switched off during a
 * slow-motion shot. Once slowMotionActive drops, the halted movers are released before the new ray
 * is cast.
 */
#include "combat/SlowMotionMissile.h"

#include "combat/EnemyController.h"
#include "combat/MoveTowards.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiImage.h"
#include "shell/SharedFields.h"

namespace sc {

void SlowMotionMissile::onStart() { SharedFields::SlowMotionMissile::slowMotionSet = false; }

void SlowMotionMissile::onUpdate() {
    bool& set = SharedFields::SlowMotionMissile::slowMotionSet;
    // Logged when it changes: a line every frame would bury the log.
    if (lastLogged_ != int(set)) engine().log().write(std::string("Slow Motion State :") + (set ? "True" : "False"));
    // The starting value of -1 matches neither state, so the first update logs one.
    lastLogged_ = int(set);
    if (!SharedFields::BulletFire::slowMotionActive && !halted_.empty()) {
        for (const Ref<MoveTowards>& m : halted_)
            if (MoveTowards* mover = m.get()) {
                const auto* enemy = mover->object().get<EnemyController>();
                // A mover whose enemy died during the shot stays off.
                if (!enemy || !enemy->isDead) mover->setEnabled(true);
            }
        halted_.clear();
    }
    PhysicsSystem* physics = PhysicsSystem::of(engine());
    if (!physics) return;
    const auto hit = physics->raycast(object().position(), object().forward());
    // Meeting nothing leaves the flag as it was; only a hit on something other than an enemy
    // clears it.
    if (!hit || !hit->object) return;
    // The enemy is the object that carries the body the ray met, as for contacts.
    GameObject* target = hit->rigidBody ? &hit->rigidBody->object() : hit->object;
    const bool opponent = target->tag == "opponent", gangster = target->tag == "gangester";
    if (!opponent && !gangster) {
        set = false;
        return;
    }
    if (auto* enemy = target->get<EnemyController>())
        if (UiImage* bar = enemy->EnemyHealthBar.get()) {
            const float fill = bar->fillAmount();
            // At a fill of 0.3 a gangester sets the flag and an opponent does not; a fuller bar
            // leaves an earlier true in place.
            if ((opponent && fill <= 0.2f) || (gangster && fill <= 0.5f)) set = true;
        }
    if (SharedFields::BulletFire::slowMotionActive)
        if (auto* mover = target->get<MoveTowards>(); mover && mover->enabled()) {
            mover->setEnabled(false);
            halted_.emplace_back(mover);
        }
}

} // namespace sc
