#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sc {

class VehicleController;

// What a HUD shows about a car: its read-outs, copied every frame from `target` (or the
// controller on its own object or above when `target` is empty). Without a controller they
// read zero.
class VehicleTelemetry : public Component {
public:
    Ref<VehicleController> target;

    float speedKmh = 0; // unsigned
    float engineRpm = 0;
    int gear = 0;
    float throttle = 0;
    float brake = 0;
    float steering = 0;
    bool grounded = false;

    VehicleController* controller() const;

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
