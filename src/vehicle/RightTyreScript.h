#pragma once
#include "vehicle/AxisMover.h"

namespace sc {

// Slides a right-hand wheel part outwards while a raise spreads the wheels.
class RightTyreScript : public AxisMover {
public:
    RightTyreScript();
};

} // namespace sc
