#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Turns its object about its own vertical axis at 200 degrees per second.
class BottleRotate : public Behaviour {
public:
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
