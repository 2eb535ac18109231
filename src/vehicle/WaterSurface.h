#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"

namespace sc {

// Marks a water volume for boats: its collider becomes a trigger, and the three wave terms
// sway the point where a boat's buoyancy acts.
class WaterSurface : public Behaviour {
public:
    float waveFreq1 = 0, waveFreq2 = 1.3f, waveFreq3 = 0.3f;
    float waveXMotion1 = 0.08f, waveXMotion2 = 0.025f, waveXMotion3 = 0.125f;
    float waveYMotion1 = 0.015f, waveYMotion2 = 0.1f, waveYMotion3 = 0.03f;
    std::int32_t waterDragFactor = 8;

    // The top of the water: the top of its collider's world box.
    float level() const;

    void onStart() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
