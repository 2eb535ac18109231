/*
 * Gives a box's extents in local and world units; negative sizes and scales count by magnitude,
 * and the key follows the object's scale.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/GameObject.h"

namespace sc {

Bounds BoxCollider::localBounds() const { return {center - absScale(size) * 0.5f, center + absScale(size) * 0.5f}; }

Vec3 BoxCollider::worldHalfExtents() const { return absScale(size * object().lossyScale()) * 0.5f; }

Collider::ShapeKey BoxCollider::shapeKey() const {
    const Vec3 h = worldHalfExtents();
    return {Kind::Box, h.x, h.y, h.z, 0, 0, 0};
}

} // namespace sc
