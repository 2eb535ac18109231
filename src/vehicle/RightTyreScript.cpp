/*
 * Only hands AxisMover its axis, X; the movement itself is AxisMover's.
 */
#include "vehicle/RightTyreScript.h"

namespace sc {

RightTyreScript::RightTyreScript() : AxisMover(Vec3(1, 0, 0)) {}

} // namespace sc
