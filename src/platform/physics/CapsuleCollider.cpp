/*
 * Measures a capsule in local and world units, keeping its length at no less than its diameter,
 * where it becomes a sphere.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace sc {

namespace {

int axisOf(CapsuleCollider::Direction d) { return static_cast<int>(d); }

} // namespace

float CapsuleCollider::worldRadius() const {
    const Vec3 s = absScale(object().lossyScale());
    const int a = axisOf(direction);
    // The larger of the two scales across the axis sizes the radius: a Y capsule of radius 0.5
    // scaled (1, 3, 2) gets 0.5 * 2 = 1.
    return std::abs(radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
}

float CapsuleCollider::worldHeight() const {
    const Vec3 s = absScale(object().lossyScale());
    return std::max(std::abs(height) * s[axisOf(direction)], 2 * worldRadius());
}

Bounds CapsuleCollider::localBounds() const {
    const int a = axisOf(direction);
    Vec3 e(std::abs(radius));
    e[a] = std::max(std::abs(height) * 0.5f, std::abs(radius));
    return {center - e, center + e};
}

Collider::ShapeKey CapsuleCollider::shapeKey() const {
    return {Kind::Capsule, worldRadius(), worldHeight(), 0, 0, axisOf(direction), 0};
}

} // namespace sc
