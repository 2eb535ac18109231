#pragma once
#include "platform/physics/Collider.h"

namespace sc {

// A box of `size` around `center`, in the object's own frame.
class BoxCollider : public Collider {
public:
    ShapeField<Vec3> size{this, Vec3(1)};

    Kind kind() const override { return Kind::Box; }
    Bounds localBounds() const override;
    ShapeKey shapeKey() const override;
    // Half the box's measures in world units.
    Vec3 worldHalfExtents() const;
};

} // namespace sc
