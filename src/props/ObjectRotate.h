#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Turns its object by a fixed angle every frame, whatever the frame's length.
class ObjectRotate : public Behaviour {
public:
    float xRotation = 12, yRotation = 12, zRotation = 0;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
