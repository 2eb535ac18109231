#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class PanelsHandler_GGegone;
class RigidBody;
class UiButton;
class UiText;

// Drives a plain rigid-body vehicle with forces: tilting the device steers and leans it, two
// held buttons push it forward and back, and a held nitro button burns one nitro unit a frame
// for a strong push. Out of nitro, the level's nitro dialog offers more for stars.
class PlayerControl : public Behaviour {
public:
    float turnSpeed = 10;
    float maxTurnLean = 50;
    float maxTilt = 50;
    float sensitivity = 10;
    float forwardForce = 1;
    float normalizedSpeed = 10;
    Vec3 euler{0};
    Vec3 initAccel{0};
    bool moveup = false, movedown = false, nitro = false;
    Ref<UiText> NitroText;
    std::int32_t NitroValue = 0;
    Ref<UiButton> Nitro;
    Ref<GameObject> NitroParticals;
    // Off for a car that its own controller steers and drives (the level cars): then only the
    // buttons' forces and the nitro act here, and the tilt leaves the car alone.
    bool tiltSteering = true;

    void MoveUpPress() { moveup = true; }
    void MoveUpRelase() { moveup = false; }
    void MoveDownPress() { movedown = true; }
    void MoveDownRelase() { movedown = false; }
    void NitroPress() { nitro = true; }
    void NitroRelease();
    void _5stars() { buyNitro(5, 100); }
    void _10stars() { buyNitro(10, 200); }
    void _15stars() { buyNitro(15, 400); }

    void onStart() override;
    void onDisable() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    unsigned needs() const override { return NeedsUpdate | NeedsFixedUpdate; }

private:
    void buyNitro(int price, std::int32_t amount);
    void showNitro();
    PanelsHandler_GGegone* panels();
    Ref<RigidBody> body_;
    Ref<PanelsHandler_GGegone> panels_;
};

} // namespace sc
