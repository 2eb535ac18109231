#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sc {

class VehicleController;

// Drives a vehicle controller from on-screen buttons, whose press and release call the
// operations below by name ("ThrottlePress", "ThrottleRelease", "BrakePress", ...). Throttle
// and brake act at once (brake, then reverse, like a pedal); the steering moves towards full
// lock at `steerSpeed` per second while a side is held and back to the middle when released.
// Target rules as for the keyboard input. Switching it off lets go of every button.
class TouchVehicleInput : public Component {
public:
    Ref<VehicleController> target;
    float steerSpeed = 3;

    bool throttlePressed = false;
    bool brakePressed = false;
    bool leftPressed = false;
    bool rightPressed = false;
    bool handbrakePressed = false;

    void throttlePress() { throttlePressed = true; }
    void throttleRelease() { throttlePressed = false; }
    void brakePress() { brakePressed = true; }
    void brakeRelease() { brakePressed = false; }
    void leftPress() { leftPressed = true; }
    void leftRelease() { leftPressed = false; }
    void rightPress() { rightPressed = true; }
    void rightRelease() { rightPressed = false; }
    void handbrakePress() { handbrakePressed = true; }
    void handbrakeRelease() { handbrakePressed = false; }
    void releaseAll();

    float steering() const { return steer_; }
    VehicleController* controller() const;

    void onDisable() override {
        releaseAll();
        wasActive_ = false;
    }
    void onFixedUpdate() override;
    unsigned needs() const override { return NeedsFixedUpdate; }

private:
    float steer_ = 0;
    bool wasActive_ = false; // see onFixedUpdate: idle pedals leave the keyboard alone
};

} // namespace sc
