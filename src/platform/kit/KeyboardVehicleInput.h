#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TreeChanges.h"

namespace sc {

class VehicleController;

// Drives a vehicle controller from the keyboard (or game pad): the "Vertical" axis is the
// pedals (back brakes, then reverses), the smoothed "Horizontal" axis steers and `handbrakeKey`
// pulls the hand brake. It drives `target`, or the controller on its own object (or above)
// when `target` is empty; a shared one on a vehicle manager is pointed at the car in use.
// Disabled, it writes nothing. It shares the car with the on-screen pedals: it writes while a key
// or stick is in use and once more when let go, so an idle keyboard never undoes a held pedal.
class KeyboardVehicleInput : public Component {
public:
    Ref<VehicleController> target;
    std::string handbrakeKey = "Space";

    // The controller it drives now, nullptr when none.
    VehicleController* controller() const;

    void onFixedUpdate() override;
    void onDisable() override { wasActive_ = false; }
    unsigned needs() const override { return NeedsFixedUpdate; }

private:
    bool wasActive_ = false;
    // The controller above it as last looked up, and the scene's counts of destructions,
    // additions and reparentings then.
    mutable VehicleController* above_ = nullptr;
    mutable TreeChanges aboveAt_;
};

} // namespace sc
