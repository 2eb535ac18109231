/*
 * Gives AxisMover the y axis to move the body along.
 */
#include "vehicle/LerpTwo.h"

namespace sc {

LerpTwo::LerpTwo() : AxisMover(Vec3(0, 1, 0)) {}

} // namespace sc
