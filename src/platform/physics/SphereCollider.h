#pragma once
#include "platform/physics/Collider.h"

namespace sc {

// A ball of `radius` around `center`; the object's largest scale sizes it.
class SphereCollider : public Collider {
public:
    ShapeField<float> radius{this, 0.5f};

    Kind kind() const override { return Kind::Sphere; }
    Bounds localBounds() const override;
    ShapeKey shapeKey() const override;
    float worldRadius() const;
};

} // namespace sc
