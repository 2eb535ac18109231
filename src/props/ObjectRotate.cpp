/*
 * Leaves out the frame time: 12 degrees a frame is 720 a second at 60 frames.
 */
#include "props/ObjectRotate.h"

#include "platform/core/GameObject.h"

namespace sc {

void ObjectRotate::onUpdate() { object().rotate(Vec3(xRotation, yRotation, zRotation)); }

} // namespace sc
