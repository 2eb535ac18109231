#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// A spinning camera mount: turns its object about its own up axis at 50 degrees per second of
// game time.
class RotateCam : public Behaviour {
public:
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
