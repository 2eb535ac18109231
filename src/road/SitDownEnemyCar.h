#pragma once
#include "platform/kit/VectorMover.h"

namespace sc {

// Lowers the enemy car's body during a sit-down.
class SitDownEnemyCar : public VectorMover {};

} // namespace sc
