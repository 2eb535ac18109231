/*
 * Turns the object about each chosen axis in the order x, y, z, as separate rotations scaled by
 * the frame's time.
 */
#include "props/ObjectRotation.h"

#include "platform/core/GameObject.h"

namespace sc {

// An object named exactly "Bullet" gets 500 here, whatever speed the scene set.
void ObjectRotation::onStart() {
    if (object().name == "Bullet") speed = 500;
}

void ObjectRotation::onUpdate() {
    const float a = speed * deltaTime();
    if (x) object().rotate(Vec3(a, 0, 0));
    if (y) object().rotate(Vec3(0, a, 0));
    if (z) object().rotate(Vec3(0, 0, a));
}

} // namespace sc
