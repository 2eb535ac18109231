#include "platform/kit/TouchVehicleInput.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/kit/VehicleController.h"

namespace sc {

VehicleController* TouchVehicleInput::controller() const {
    if (VehicleController* t = target.get()) return t;
    return object().getInParent<VehicleController>();
}

void TouchVehicleInput::releaseAll() {
    throttlePressed = brakePressed = leftPressed = rightPressed = handbrakePressed = false;
    steer_ = 0;
}

void TouchVehicleInput::onFixedUpdate() {
    const float dt = engine().time().delta();
    const float want = (rightPressed ? 1.0f : 0.0f) - (leftPressed ? 1.0f : 0.0f);
    const float stepSize = std::max(0.0f, steerSpeed) * dt;
    steer_ = want > steer_ ? std::min(want, steer_ + stepSize) : std::max(want, steer_ - stepSize);
    VehicleController* v = controller();
    if (!v) return;
    // The pedals share the car with the keyboard: they write while in use and once when let go.
    const bool active = throttlePressed || brakePressed || handbrakePressed || steer_ != 0;
    if (!active && !wasActive_) return;
    wasActive_ = active;
    // Both pedals at once: the brake wins and never turns into reversing.
    if (throttlePressed && brakePressed) {
        v->applyDriverInput(0, steer_, handbrakePressed ? 1.0f : 0.0f);
        v->brakeInput = 1;
        return;
    }
    v->applyDriverInput(throttlePressed ? 1.0f : brakePressed ? -1.0f : 0.0f, steer_, handbrakePressed ? 1.0f : 0.0f);
}

} // namespace sc
