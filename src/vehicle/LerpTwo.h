#pragma once
#include "vehicle/AxisMover.h"

namespace sc {

// Lifts the car body while a raise is under way.
class LerpTwo : public AxisMover {
public:
    LerpTwo();
};

} // namespace sc
