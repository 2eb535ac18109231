#include "combat/EnemyController.h"

#include "combat/CombatScene.h"
#include "combat/DestroyController.h"
#include "combat/Lookat.h"
#include "combat/MoveTowards.h"
#include "level/PanelsHandler_GGegone.h"
#include "platform/core/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiImage.h"
#include "shell/StoredSettings.h"

namespace sc {

namespace {

// The kill's slow motion ends on a behaviour that outlives the enemy (the main camera's dialog
// controller), so normal time and the HUD come back even when the dead enemy is switched off
// or removed within its two seconds.
Routine TimeNormalization(Engine& engine, float seconds, Ref<Camera> actionCamera) {
    co_await waitSeconds(seconds);
    engine.setTimeScale(1);
    enableCamera(engine.find("Main Camera"), true);
    showHud(engine, true);
    if (Camera* c = actionCamera.get()) c->setEnabled(false);
}

} // namespace

float EnemyController::health() const {
    const UiImage* bar = EnemyHealthBar.get();
    return bar ? bar->fillAmount() : fill_;
}

void EnemyController::onStart() {
    isDead = false;
    fill_ = 1;
    if (UiImage* bar = EnemyHealthBar.get()) bar->setFillAmount(1);
    else logMissing(*this, "no EnemyHealthBar: the enemy's health is kept but not shown");
}

void EnemyController::onCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject;
    if (!other || (other->tag != "Missile" && other->tag != "Bullet")) return;
    // The enemies' own bullets do not hurt enemies.
    if (auto* shot = other->get<DestroyController>(); shot && !shot->playerShot) return;
    engine().log().write("isHit");
    if (isDead) return;
    const bool missile = other->tag == "Missile";
    engine().log().write(missile ? "Missile Hit" : "Bullet Hit");
    const float left = health() - (missile ? MissileDamage : BulletDamage);
    fill_ = left;
    if (UiImage* bar = EnemyHealthBar.get()) bar->setFillAmount(left);
    // The bar clamps its fill to 0..1; the enemy is dead on the hit that takes it to 0 or below.
    if (left > 1e-5f) return;
    // The kill hides the collider that was hit, so the shot may never hear of the hit: it is
    // handed the hit first, while this enemy still wears its tag.
    if (auto* shot = other->get<DestroyController>()) shot->Strike(&object(), c.point);
    die();
}

void EnemyController::die() {
    isDead = true;
    GameObject& me = object();
    me.tag = "Untagged";
    if (me.name == "gangester") {
        engine().log().write("Gamgester is dead");
        spawnEffect(engine(), hiteffect, me.position() + Vec3(0, 0.5f, 0), 1);
        if (auto* anim = me.get<Animation>()) anim->crossFade("death");
        playOnce(me, deathSound);
        if (auto* look = me.get<Lookat>()) look->setEnabled(false);
        const Vec3 e = me.eulerAngles();
        me.setEulerAngles({0, e.y, e.z});
    }
    enableCamera(engine().find("Main Camera"), false);
    showHud(engine(), false);
    GameObject* actionCam = me.findChild("ActionCamera");
    enableCamera(actionCam, true);
    if (GameObject* boom = me.findChild("Explosion")) boom->setActive(true);
    engine().setTimeScale(0.5f);
    Behaviour* keeper = mainPanels(engine());
    engine().startRoutine(keeper ? *keeper : static_cast<Behaviour&>(*this),
                          TimeNormalization(engine(), 2, Ref<Camera>(cameraOn(actionCam))));
    if (GameObject* bar = me.findChild("HealthBar")) bar->setActive(false);
    if (GameObject* fire = me.findChild("Fire")) fire->setActive(true);
    if (auto* mover = me.get<MoveTowards>()) mover->setEnabled(false);
    SettingsStore& s = engine().settings();
    s.setInt(StoredSettings::Cash, s.getInt(StoredSettings::Cash) + 100);
}

} // namespace sc
