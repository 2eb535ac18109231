/*
 * Bounds the endless plane with a zero-height square reaching 1e6 around center.
 */
#include "platform/physics/PlaneCollider.h"

namespace sc {

Bounds PlaneCollider::localBounds() const {
    constexpr float kFar = 1e6f;
    return {center + Vec3(-kFar, 0, -kFar), center + Vec3(kFar, 0, kFar)};
}

} // namespace sc
