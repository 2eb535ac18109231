#pragma once
#include "vehicle/AxisMover.h"

namespace sc {

// Brings the car body down while a lower is under way (its speed is LerpTwo's, negated).
class SitDownLerp : public AxisMover {
public:
    SitDownLerp();
};

} // namespace sc
