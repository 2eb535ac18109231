#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Spins a wheel about its own x axis at 350 degrees per second of game time while enabled.
class MoveTires : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 350;

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
