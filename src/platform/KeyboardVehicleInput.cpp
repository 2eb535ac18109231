/*
 * Passes the driving axes and the handbrake key to a vehicle on each fixed update, preferring the
 * set target over a controller among the parents; with neither, it does nothing.
 */
#include "platform/KeyboardVehicleInput.h"

#include "platform/Engine.h"
#include "platform/VehicleController.h"

namespace sc {

VehicleController* KeyboardVehicleInput::controller() const {
    if (VehicleController* t = target.get()) return t;
    return object().getInParent<VehicleController>();
}

void KeyboardVehicleInput::onFixedUpdate() {
    VehicleController* v = controller();
    if (!v) return;
    const Input& in = engine().input();
    v->applyDriverInput(in.axisRaw("Vertical"), in.axis("Horizontal"), in.key(handbrakeKey) ? 1.0f : 0.0f);
}

} // namespace sc
