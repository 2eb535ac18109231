#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// The shape of the gate arm's two rotators: enabled, it turns its object about its own x axis
// at `degreesPerSecond` for one second of game time and then switches itself off. One timed
// sequence per enabling, so a pause mid-swing does not pile them up.
class GateRotator : public Behaviour {
public:
    static constexpr double kSwing = 1;

    void onEnable() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

protected:
    explicit GateRotator(float degreesPerSecond) : degreesPerSecond_(degreesPerSecond) {}
    Routine swingFor();

private:
    float degreesPerSecond_;
};

} // namespace sc
