#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// On a projectile template whose launcher only places the copy: when the copy starts, its
// rigid body flies off along its own forward at `speed` metres a second.
class LaunchForward : public Behaviour {
public:
    float speed = 0;

    void onStart() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
