/*
 * Fires the player's shots and runs the slow-motion sequence that some of them start. onUpdate
 * readies the gun by time, and fire() goes ahead only if canAttack and the shared canPlayerAttack
 * both hold, then clears both. CheckSlowMotion slows time and swaps cameras, FirstView moves the
 * view to the projectile, and TimeNormilization restores normal play after the shared
 * endSlowMotion flag is raised.
 */
#include "combat/BulletFire.h"

#include "combat/CombatScene.h"
#include "level/PanelsHandler_GGegone.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiScrollbar.h"
#include "shell/SharedFields.h"

namespace sc {

using Shots = SharedFields::DestroyController;

void BulletFire::onStart() {
    SharedFields::BulletFire::slowMotionActive = false;
    canAttack = false;
    MainCamera.reset(engine().find("Main Camera"));
    if (!bulletPrefab) logMissing(*this, "no bulletPrefab: the bullet button fires nothing");
    if (!missilePrefab) logMissing(*this, "no missilePrefab: the missile button fires nothing");
    if (!zoomCamera) logMissing(*this, "no zoomCamera: shots fly along the gun's own rotation");
}

void BulletFire::onUpdate() {
    const float now = static_cast<float>(engine().time().time);
    // The wait runs from when the gun became ready, not from the shot. With attackRate 1, a gun
    // ready at 10 s and fired at 10.2 is ready again after 11; fired at 15, it is ready on the
    // next frame.
    if (!canAttack && now > nextAttack) {
        canAttack = true;
        nextAttack = now + attackRate;
    }
    if (Shots::endSlowMotion) {
        // Lowered before the routine starts, so one raise gives one TimeNormilization, not one a
        // frame.
        Shots::endSlowMotion = false;
        startRoutine(TimeNormilization(3));
    }
    const Input& in = Input::of(engine());
    if (in.keyDown("V")) {
        engine().log().write("Shoot");
        Fire2();
    }
    // If a missile from V went off in this same frame, canAttack is already false and the bullet
    // is refused.
    if (in.keyDown("C")) {
        engine().log().write("Shoot");
        Fire1();
    }
}

void BulletFire::fire(bool bullet) {
    if (!canAttack || !Shots::canPlayerAttack) return;
    const TemplateRef& prefab = bullet ? bulletPrefab : missilePrefab;
    // Tested before the flags change, so a missing prefab does not use up the shot.
    if (!prefab) return;
    const Vec3 at = object().position();
    if (bullet && SharedFields::SlowMotionMissile::slowMotionSet)
        spawnEffect(engine(), firstbullef, at + Vec3(0, -0.1f, -1.0f), 0.1f);
    Shots::canPlayerAttack = false;
    canAttack = false;
    playOnce(object(), bullet ? bulletSound : FireAudio);
    const GameObject* aim = zoomCamera.get();
    GameObject& shot = engine().instantiate(prefab, at, aim ? aim->rotation() : object().rotation());
    // The fixed step scales the speed: 5000 with a step of 0.02 gives a velocity of 100.
    if (auto* rb = shot.get<RigidBody>()) rb->setVelocity(object().forward() * speed * engine().time().fixedDeltaTime);
    CheckSlowMotion(shot);
}

void BulletFire::CheckSlowMotion(GameObject& projectile) {
    if (!SharedFields::SlowMotionMissile::slowMotionSet) return;
    SharedFields::BulletFire::slowMotionActive = true;
    if (GameObject* cam2 = zoomCamera2.get()) cam2->setActive(true);
    if (GameObject* cam = MainCamera.get())
        if (auto* panels = cam->get<PanelsHandler_GGegone>())
            if (GameObject* scroll = panels->zoomScroll.get())
                if (auto* bar = scroll->get<UiScrollbar>()) bar->setValue(0);
    enableCamera(zoomCamera.get(), false);
    enableCamera(MainCamera.get(), false);
    showHud(engine(), false);
    engine().setTimeScale(0.007f);
    startRoutine(FirstView(Ref<GameObject>(&projectile)));
}

// zoomCamera2 has the first stretch, at a time scale of 0.007; the projectile's first child takes
// over at 0.5.
Routine BulletFire::FirstView(Ref<GameObject> projectile) {
    co_await waitSeconds(0.04f);
    engine().setTimeScale(0.5f);
    if (GameObject* cam2 = zoomCamera2.get()) cam2->setActive(false);
    // The projectile may have hit something or expired meanwhile: then there is nothing to ride.
    if (GameObject* p = projectile.get(); p && p->childCount() > 0) enableCamera(p->child(0), true);
}

Routine BulletFire::TimeNormilization(float delay) {
    co_await waitSeconds(delay);
    engine().setTimeScale(1);
    SharedFields::BulletFire::slowMotionActive = false;
    enableCamera(MainCamera.get(), true);
    showHud(engine(), true);
    if (Camera* c = tankActionCamera.get()) c->setEnabled(false);
}

void BulletFire::AssignActionCamera(Camera* camera) { tankActionCamera.reset(camera); }

} // namespace sc
