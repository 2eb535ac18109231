#pragma once
#include "vehicle/AxisMover.h"

namespace sc {

// Moves its object up (or down) for as long as the scene leaves it enabled; nothing switches it.
class LerpBody : public AxisMover {
public:
    LerpBody();
};

} // namespace sc
