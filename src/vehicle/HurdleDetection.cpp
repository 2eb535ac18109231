/*
 * Collisions drive most of this code: the car is set upright first, then the other object's name
 * or tag decides whether the level fails, money is paid or damage is taken. Damage goes through
 * Hit, which moves the bar and, once health is used up, shows the fire and starts the sequence
 * that opens the failed dialog. Buying health changes the same health and bar. The level's dialogs
 * are reached through the object named "Main Camera".
 */
#include "vehicle/HurdleDetection.h"

#include "level/PanelsHandler_GGegone.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiImage.h"
#include "shell/StoredSettings.h"

namespace sc {

// Looked up on each call and null when the camera or its panel handler is absent, so callers test
// the result.
PanelsHandler_GGegone* HurdleDetection::panels() const {
    GameObject* cam = engine().find("Main Camera");
    return cam ? cam->get<PanelsHandler_GGegone>() : nullptr;
}

void HurdleDetection::setBar(float fill) {
    if (UiImage* bar = healthBar.get()) bar->setFillAmount(fill);
}

void HurdleDetection::playCrash() {
    if (auto* s = object().get<SoundSource>(); s && crashS && s->live()) s->playOneShot(crashS);
}

void HurdleDetection::onStart() {
    setBar(1);
    // What the car must carry, said once, so a scene that lacks a part is easy to mend.
    const std::string where = "HurdleDetection on " + object().path() + ": ";
    if (!object().get<RigidBody>()) engine().log().error(where + "the car has no RigidBody; it is not set upright");
    if (!object().get<SoundSource>()) engine().log().error(where + "the car has no SoundSource; crashes are silent");
    for (const char* child : {"Fire", "Explosion"})
        if (!object().findChild(child)) engine().log().error(where + "no child \"" + child + "\" to show when the car burns");
}

void HurdleDetection::onCollisionEnter(const Collision& c) {
    if (object().get<RigidBody>()) ResetPhysics();
    GameObject* other = c.gameObject;
    if (!other) return;
    if (other->name == "Daylight Water") {
        if (PanelsHandler_GGegone* p = panels()) p->Dia_Failed();
    }
    // A note touched by two of the car's colliders in one step pays once: it is gone after the first.
    if (other->name == "Dolar" && other->activeSelf()) {
        SettingsStore& s = engine().settings();
        s.setInt(StoredSettings::Dolar, s.getInt(StoredSettings::Dolar) + 50);
        other->setActive(false);
    }
    if (other->tag == "Missile" || other->tag == "Bullet") {
        playCrash();
        Hit(theDamage);
    }
}

// Keeps only the heading: a car at (20, 90, 5) degrees is set to (0, 90, 0). The body is kinematic
// meanwhile, so forces do not move it until ResetDelay gives it back to the physics.
void HurdleDetection::ResetPhysics() {
    auto* rb = object().get<RigidBody>();
    if (!rb) return;
    rb->isKinematic = true;
    const Vec3 e = object().eulerAngles();
    object().setEulerAngles({0, e.y, 0});
    startRoutine("ResetDelay", 0.1f);
}

Routine HurdleDetection::ResetDelay(float seconds) {
    co_await waitSeconds(seconds);
    // Fetched again after the wait, because the body may have gone in the meantime.
    if (auto* rb = object().get<RigidBody>()) rb->isKinematic = false;
}

Routine HurdleDetection::GameFinish(float seconds) {
    co_await waitSeconds(seconds);
    if (PanelsHandler_GGegone* p = panels()) p->Dia_Failed();
}

void HurdleDetection::Hit(float damage) {
    health -= damage;
    // A zero maxHealth empties the bar instead of dividing by zero. With the defaults, one hit of
    // 5 leaves 95 and a fill of 0.95.
    setBar(maxHealth != 0 ? health / maxHealth : 0);
    playCrash();
    if (health > 0) return;
    if (auto* s = object().get<SoundSource>()) s->setEnabled(false);
    for (const char* child : {"Fire", "Explosion"})
        if (GameObject* o = object().findChild(child)) o->setActive(true);
    if (auto* rb = object().get<RigidBody>()) rb->useGravity = true;
    if (PanelsHandler_GGegone* p = panels()) p->ClearUI();
    startRoutine("GameFinish", 2.0f);
    if (GameObject* player = engine().findWithTag("Player"))
        if (auto* s = player->get<SoundSource>()) s->setEnabled(false);
}

// Too little cash changes nothing. With 130 cash, the 50 health offer at 100 leaves 30 and sets
// health to 50 and the bar to half.
void HurdleDetection::buyHealth(int price, float amount) {
    // A burnt car cannot be bought back: the failed dialog is already on its way.
    if (health <= 0) return;
    SettingsStore& s = engine().settings();
    const int cash = s.getInt(StoredSettings::Cash);
    if (cash < price) return;
    s.setInt(StoredSettings::Cash, cash - price);
    setBar(amount / 100);
    health = amount;
    if (PanelsHandler_GGegone* p = panels()) p->GameResume();
    engine().setTimeScale(1);
}

void HurdleDetection::OnRefreshBtn() { object().setPosition(object().position() + Vec3(0, 3, 0)); }

} // namespace sc
