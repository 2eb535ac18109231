/*
 * Only hands AxisMover its axis, X; the movement itself is AxisMover's.
 */
#include "vehicle/SitDownleftTyres.h"

namespace sc {

SitDownleftTyres::SitDownleftTyres() : AxisMover(Vec3(1, 0, 0)) {}

} // namespace sc
