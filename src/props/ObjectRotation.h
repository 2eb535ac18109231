#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Spins its object about the chosen local axes at `speed` degrees per second.
class ObjectRotation : public Behaviour {
public:
    float speed = 0;
    bool x = false, y = false, z = false;
    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
