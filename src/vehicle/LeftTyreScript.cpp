/*
 * Gives AxisMover the x axis; the sign of speed picks the direction.
 */
#include "vehicle/LeftTyreScript.h"

namespace sc {

LeftTyreScript::LeftTyreScript() : AxisMover(Vec3(1, 0, 0)) {}

} // namespace sc
