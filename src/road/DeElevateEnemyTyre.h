#pragma once
#include "platform/kit/VectorMover.h"

namespace sc {

// Draws the enemy car's legs and tyres back in after its body has come down.
class DeElevateEnemyTyre : public VectorMover {};

} // namespace sc
