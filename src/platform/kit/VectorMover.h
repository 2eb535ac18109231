#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace sc {

// While enabled, slides its object every frame by (x, y, z) × speed × frame time along the
// object's own axes: its rotation turns the vector, its scale does not stretch it. It has no
// target and never stops by itself; whoever enables it decides how far it goes.
class VectorMover : public Behaviour {
public:
    float x = 0, y = 0, z = 0;
    float speed = 0;

    Vec3 velocity() const { return Vec3(x, y, z) * speed; }
    // Moves the object as far as this mover takes it in `seconds` of game time.
    void advance(float seconds);

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
