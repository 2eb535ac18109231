#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace sc {

Bounds SphereCollider::localBounds() const {
    const Vec3 s = absScale(object().lossyScale());
    const float m = std::max({s.x, s.y, s.z});
    // In the object's frame the ball is squashed by the scale the bounds transform applies.
    const Vec3 r(s.x > 0 ? worldRadius() / s.x : 0, s.y > 0 ? worldRadius() / s.y : 0, s.z > 0 ? worldRadius() / s.z : 0);
    return m > 0 ? Bounds{center - r, center + r} : Bounds{center, center};
}

float SphereCollider::worldRadius() const {
    const Vec3 s = absScale(object().lossyScale());
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

Collider::ShapeKey SphereCollider::shapeKey() const { return {Kind::Sphere, worldRadius(), 0, 0, 0, 0, 0}; }

} // namespace sc
