#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace sc {

// The shape every mover of the car's parts shares: while enabled, it slides its own object by
// `speed` (metres per second of game time; the sign gives the direction) along one of the
// object's own axes. It has no target: whoever enables it decides how far it goes by how long
// it leaves it on.
class AxisMover : public Behaviour {
public:
    float speed = 0;

    // Moves the object as far as this mover takes it in `seconds` of game time.
    void advance(float seconds);

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

protected:
    explicit AxisMover(Vec3 axis) : axis_(axis) {}

private:
    Vec3 axis_;
};

} // namespace sc
