/*
 * Turns its object a little each frame, scaled by frame time so that frame rate doesn't change the
 * speed.
 */
#include "vehicle/RotateCam.h"

#include "platform/core/GameObject.h"

namespace sc {

void RotateCam::onUpdate() { object().rotate({0, 50 * deltaTime(), 0}); }

} // namespace sc
