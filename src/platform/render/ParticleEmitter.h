#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sc {

// A particle effect's settings and whether it emits; the particles themselves are the
// renderer's business.
class ParticleEmitter : public Component {
public:
    float rate = 10;     // particles per second
    bool playOnAwake = true;
    Color color{1, 1, 1, 1};
    float size = 1;      // metres
    float lifetime = 5;  // seconds

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    // Emitting: played and not stopped since, and live.
    bool isPlaying() const { return playing_ && live(); }

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    bool playing_ = false;
};

} // namespace sc
