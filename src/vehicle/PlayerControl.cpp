#include "vehicle/PlayerControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/PanelsHandler_GGegone.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "shell/SceneObjects.h"
#include "shell/StoredSettings.h"

namespace sc {

void PlayerControl::onStart() {
    moveup = movedown = nitro = false;
    euler = object().eulerAngles();
    initAccel = Input::of(engine()).acceleration();
    showNitro();
    body_.reset(object().get<RigidBody>());
    // Checked once: without a body the vehicle stays where it is instead of failing every frame.
    if (!body_) engine().log().error("PlayerControl on " + object().path() + ": the object has no RigidBody; it will not move");
}

PanelsHandler_GGegone* PlayerControl::panels() {
    if (!panels_) {
        GameObject* cam = engine().find("Main Camera");
        panels_.reset(cam ? cam->get<PanelsHandler_GGegone>() : nullptr);
    }
    return panels_.get();
}

void PlayerControl::showNitro() {
    if (UiText* t = NitroText.get()) t->text = std::to_string(NitroValue);
}

void PlayerControl::NitroRelease() {
    nitro = false;
    setShown(NitroParticals, false);
}

void PlayerControl::onDisable() { NitroRelease(); }

void PlayerControl::onUpdate() {
    // A held button that goes from the screen (the pause dialog hides the controls) is let go
    // without a release; without this the nitro would go on burning after the pause.
    if (nitro && Nitro && !Nitro->live()) NitroRelease();
    RigidBody* rb = body_.get();
    if (!rb) return;
    const float dt = engine().time().deltaTime;
    const Vec3 forward = object().forward();
    if (moveup) rb->addForce(forward * (normalizedSpeed * forwardForce * dt));
    if (movedown) rb->addForce(forward * (-0.5f * normalizedSpeed * forwardForce * dt));
    // One unit a frame, whatever the frame time.
    const bool burning = nitro && NitroValue >= 1;
    if (burning) {
        --NitroValue;
        showNitro();
        rb->addForce(forward * (normalizedSpeed * 10000 * dt));
        setShown(NitroParticals, true);
    } else {
        // The flame shows only while a unit burns, also when the button is held on an empty
        // count after the offer was turned down.
        setShown(NitroParticals, false);
    }
    if (NitroValue == 0 && PanelsHandler_GGegone::NitroControler) {
        setShown(NitroParticals, false);
        if (PanelsHandler_GGegone* p = panels()) p->Dia_GetNitros();
        nitro = false;
    }
    // Greyed while empty; a purchase makes it work again.
    if (NitroValue <= 0)
        if (UiButton* b = Nitro.get(); b && b->interactable) b->interactable = false;
}

void PlayerControl::onFixedUpdate() {
    RigidBody* rb = body_.get();
    if (!rb || !tiltSteering) return;
    const float dt = engine().time().fixedDeltaTime;
    const Vec3 tilt = Input::of(engine()).acceleration() - initAccel;
    euler.y += tilt.x * turnSpeed;
    euler.z = glm::mix(euler.z, -tilt.x * maxTurnLean, dt);
    euler.x = glm::mix(euler.x, tilt.y * maxTilt, dt);
    const Quat current = object().rotation();
    const Quat next = glm::slerp(current, fromEuler(euler), std::clamp(sensitivity, 0.0f, 1.0f));
    // The body turns to the blended rotation within this step; placing it by hand would throw
    // away its ground contact every step and let it sink.
    Quat delta = next * glm::inverse(current);
    if (delta.w < 0) delta = -delta;
    const float angle = 2 * std::acos(std::clamp(delta.w, -1.0f, 1.0f));
    const float s = std::sqrt(std::max(0.0f, 1 - delta.w * delta.w));
    const Vec3 axis = s > 1e-6f ? Vec3(delta.x, delta.y, delta.z) / s : Vec3(0);
    rb->setAngularVelocity(glm::degrees(axis * (angle / dt)));
    Vec3 p = object().position();
    if (p.y < -8.2f || p.y > 10000) {
        p.y = std::clamp(p.y, -8.2f, 10000.0f);
        object().setPosition(p);
    }
}

void PlayerControl::buyNitro(int price, std::int32_t amount) {
    SettingsStore& s = engine().settings();
    const int stars = s.getInt(StoredSettings::Stars);
    if (stars < price) return;
    s.setInt(StoredSettings::Stars, stars - price);
    NitroValue = amount;
    showNitro();
    if (UiButton* b = Nitro.get()) b->interactable = true;
    if (PanelsHandler_GGegone* p = panels()) p->GameResume();
}

} // namespace sc
