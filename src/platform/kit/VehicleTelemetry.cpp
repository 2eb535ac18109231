/*
 * Copies a controller's state into plain fields once per frame, looking the controller up again
 * each time, so a changed target shows at the next update.
 */
#include "platform/kit/VehicleTelemetry.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/kit/VehicleController.h"

namespace sc {

VehicleController* VehicleTelemetry::controller() const {
    if (VehicleController* t = target.get()) return t;
    return object().getInParent<VehicleController>();
}

void VehicleTelemetry::onUpdate() {
    const VehicleController* v = controller();
    if (!v) {
        speedKmh = engineRpm = throttle = brake = steering = 0;
        gear = 0;
        grounded = false;
        return;
    }
    // The sign is dropped here, so -20 km/h reads 20; the direction still shows in gear.
    speedKmh = std::abs(v->speedKmh());
    engineRpm = v->engineRpm();
    gear = v->gear();
    throttle = v->throttleInput;
    brake = v->brakeInput;
    steering = v->steerInput;
    grounded = v->isGrounded();
}

} // namespace sc
