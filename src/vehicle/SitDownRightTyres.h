#pragma once
#include "vehicle/AxisMover.h"

namespace sc {

// Draws a right-hand wheel part back in while a lower closes the wheels.
class SitDownRightTyres : public AxisMover {
public:
    SitDownRightTyres();
};

} // namespace sc
