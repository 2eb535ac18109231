/*
 * Tells where a wheel is in the world, from the pose the physics stored or one worked out from the
 * mount; worldPosition and worldRotation each take their half from getWorldPose.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/GameObject.h"

namespace sc {

Vec3 WheelCollider::mountPoint() const { return object().transformPoint(center); }

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    if (simulated_) {
        position = position_;
        rotation = rotation_;
        return;
    }
    // Not driven by the physics: the wheel hangs at full travel below its mount.
    rotation = object().rotation() * glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0));
    position = mountPoint() - object().up() * suspensionDistance;
}

Vec3 WheelCollider::worldPosition() const {
    Vec3 p;
    Quat q;
    getWorldPose(p, q);
    return p;
}

Quat WheelCollider::worldRotation() const {
    Vec3 p;
    Quat q;
    getWorldPose(p, q);
    return q;
}

Bounds WheelCollider::localBounds() const {
    const Vec3 r(radius);
    // Centred on the fully dropped wheel: with the default sizes the box runs from 0.6 below
    // center to 0.1 above it.
    const Vec3 c = center - Vec3(0, suspensionDistance, 0);
    return {c - r, c + r};
}

} // namespace sc
