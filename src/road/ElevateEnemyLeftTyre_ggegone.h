#pragma once
#include "platform/kit/VectorMover.h"

namespace sc {

// Pushes the enemy car's legs and tyres out after its body has risen.
class ElevateEnemyLeftTyre_ggegone : public VectorMover {};

} // namespace sc
