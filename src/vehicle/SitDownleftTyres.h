#pragma once
#include "vehicle/AxisMover.h"

namespace sc {

// Draws a left-hand wheel part back in while a lower closes the wheels.
class SitDownleftTyres : public AxisMover {
public:
    SitDownleftTyres();
};

} // namespace sc
