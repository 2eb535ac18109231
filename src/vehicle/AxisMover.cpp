/*
 * Slides the object along its fixed axis by speed times elapsed game time.
 */
#include "vehicle/AxisMover.h"

#include "platform/core/GameObject.h"

namespace sc {

void AxisMover::advance(float seconds) { object().translate(axis_ * (speed * seconds)); }

void AxisMover::onUpdate() { advance(deltaTime()); }

} // namespace sc
