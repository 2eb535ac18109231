#include "platform/kit/KeyboardVehicleInput.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/kit/VehicleController.h"

namespace sc {

VehicleController* KeyboardVehicleInput::controller() const {
    if (VehicleController* t = target.get()) return t;
    return object().getInParent<VehicleController>();
}

void KeyboardVehicleInput::onFixedUpdate() {
    VehicleController* v = controller();
    if (!v) return;
    const Input& in = Input::of(engine());
    const float pedals = in.axisRaw("Vertical"), steer = in.axis("Horizontal");
    const bool handbrake = in.key(handbrakeKey);
    const bool active = pedals != 0 || steer != 0 || handbrake;
    if (active || wasActive_) v->applyDriverInput(pedals, steer, handbrake ? 1.0f : 0.0f);
    wasActive_ = active;
}

} // namespace sc
