/*
 * Gives AxisMover the y axis, so a negative speed lowers the object.
 */
#include "vehicle/LerpBody.h"

namespace sc {

LerpBody::LerpBody() : AxisMover(Vec3(0, 1, 0)) {}

} // namespace sc
