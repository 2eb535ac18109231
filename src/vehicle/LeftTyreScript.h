#pragma once
#include "vehicle/AxisMover.h"

namespace sc {

// Slides a left-hand wheel part outwards while a raise spreads the wheels (outwards is the
// part's -x, so its speed is negative).
class LeftTyreScript : public AxisMover {
public:
    LeftTyreScript();
};

} // namespace sc
