#pragma once
#include "platform/physics/Collider.h"

namespace sc {

// An endless flat ground through `center`, facing the object's up. Only for static ground: a
// plane on a rigid body is ignored (with a logged error).
class PlaneCollider : public Collider {
public:
    Kind kind() const override { return Kind::Plane; }
    Bounds localBounds() const override;
    ShapeKey shapeKey() const override { return {Kind::Plane, 0, 0, 0, 0, 0, 0}; }
};

} // namespace sc
