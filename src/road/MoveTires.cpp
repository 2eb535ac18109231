/*
 * Turns the object in frame-time steps, 7 degrees for a 0.02 s frame.
 */
#include "road/MoveTires.h"

#include "platform/core/GameObject.h"

namespace sc {

void MoveTires::onUpdate() { object().rotate(Vec3(kDegreesPerSecond * deltaTime(), 0, 0)); }

} // namespace sc
