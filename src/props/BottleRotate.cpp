/*
 * Scales the turn by the frame's time, so the frame rate does not change the speed.
 */
#include "props/BottleRotate.h"

#include "platform/core/GameObject.h"

namespace sc {

void BottleRotate::onUpdate() { object().rotate(Vec3(0, 200 * deltaTime(), 0)); }

} // namespace sc
