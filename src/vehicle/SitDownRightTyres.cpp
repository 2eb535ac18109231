/*
 * Only hands AxisMover its axis, X; the movement itself is AxisMover's.
 */
#include "vehicle/SitDownRightTyres.h"

namespace sc {

SitDownRightTyres::SitDownRightTyres() : AxisMover(Vec3(1, 0, 0)) {}

} // namespace sc
