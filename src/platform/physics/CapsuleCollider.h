#pragma once
#include "platform/physics/Collider.h"

namespace sc {

// A capsule along one of the object's axes: `height` is its whole length, end caps included.
class CapsuleCollider : public Collider {
public:
    enum class Direction { X, Y, Z };

    float radius = 0.5f;
    float height = 2;
    Direction direction = Direction::Y;

    Kind kind() const override { return Kind::Capsule; }
    Bounds localBounds() const override;
    ShapeKey shapeKey() const override;
    // Radius and whole length in world units.
    float worldRadius() const;
    float worldHeight() const;
};

} // namespace sc
