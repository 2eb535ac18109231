#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Resources.h"

namespace sc {

// The sound of crossing a finish line: each contact plays `clip` once on the block's own sound
// source, on top of whatever it plays already.
class FinishLine : public Behaviour {
public:
    ClipRef clip;

    void onCollisionEnter(const Collision& c) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
