/*
 * Follows one projectile from launch to removal, which comes through a hit in Strike or through
 * the SelfDestruct timeout. Both paths use done_ so that the outcome is settled once. The gun lock
 * and the slow-motion flags live in SharedFields, where they outlast the projectile, so each path
 * has to release what onStart locked.
 */
#include "combat/DestroyController.h"

#include "combat/BulletFire.h"
#include "combat/CombatScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "shell/SharedFields.h"

namespace sc {

using Shots = SharedFields::DestroyController;

void DestroyController::onStart() {
    if (playerShot) {
        // A player's shot locks the gun until it hits or times out; an enemy's shot must leave
        // these shared flags alone.
        Shots::endSlowMotion = false;
        Shots::canPlayerAttack = false;
    }
    startRoutine(SelfDestruct(5));
}

Routine DestroyController::SelfDestruct(float seconds) {
    co_await waitSeconds(seconds);
    // A shot that touched nothing re-arms the gun as a hit would; a slow-motion shot that
    // missed hands the view back at once instead of leaving the game slowed down without it.
    if (playerShot && !done_) {
        Shots::canPlayerAttack = true;
        if (SharedFields::BulletFire::slowMotionActive) endSlowMotionNow();
    }
    // Set before the removal, so a collision that still arrives is ignored by Strike.
    done_ = true;
    engine().destroy(&object());
}

void DestroyController::endSlowMotionNow() {
    Shots::endSlowMotion = true;
    engine().setTimeScale(1);
    // 0.02 s makes 50 physics steps per second of game time.
    engine().time().fixedDeltaTime = 0.02f;
    SharedFields::BulletFire::slowMotionActive = false;
    enableCamera(engine().find("Main Camera"), true);
    showHud(engine(), true);
}

void DestroyController::onCollisionEnter(const Collision& c) { Strike(c.gameObject, c.point); }

void DestroyController::Strike(GameObject* other, const Vec3& at) {
    if (done_) return; // one projectile, one hit, even when two colliders meet it in a step
    done_ = true;
    const std::string tag = other ? other->tag : std::string();
    if (playerShot) Shots::canPlayerAttack = true;
    const bool enemy = tag == "opponent" || tag == "gangester";
    // An enemy's bullet never enters this branch, even while the player's slow motion runs.
    // Hitting an enemy here only raises endSlowMotion and leaves the time scale alone; the other
    // listed tags restore normal time at once.
    if (playerShot && SharedFields::BulletFire::slowMotionActive) {
        if (enemy) {
            engine().log().write("Slow Motion");
            GameObject* actionCam = other->findChild("ActionCamera");
            enableCamera(actionCam, true);
            if (GameObject* player = engine().findWithTag("Player"))
                if (GameObject* point = player->findChild("BulletFirePoint"))
                    point->sendMessage("AssignActionCamera", Ref<Component>(cameraOn(actionCam)));
            if (tag == "opponent")
                if (GameObject* boom = other->findChild("Explosion")) boom->setActive(true);
            Shots::endSlowMotion = true;
        } else if (tag == "Missile" || tag == "Untagged" || tag == "Bullet") {
            endSlowMotionNow();
        }
    } else if (enemy || tag == "Player" || tag == "Bullet" || tag == "Missile") {
        spawnEffect(engine(), Expolision, at, 1);
    }
    engine().destroy(&object());
}

} // namespace sc
