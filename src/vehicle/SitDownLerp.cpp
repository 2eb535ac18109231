/*
 * Only hands AxisMover its axis, Y; the movement itself is AxisMover's.
 */
#include "vehicle/SitDownLerp.h"

namespace sc {

SitDownLerp::SitDownLerp() : AxisMover(Vec3(0, 1, 0)) {}

} // namespace sc
