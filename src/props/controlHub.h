#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Control values shared through the scene by other controls.
class controlHub : public Behaviour {
public:
    float Vertical = 0, Horizontal = 0, VerticalMassShift = 0, HorizontalMassShift = 0;
    bool ESPMode = false, rearBrakeOn = false, restartBike = false, fullRestartBike = false, reverse = false;
    unsigned needs() const override { return 0; }
};

} // namespace sc
