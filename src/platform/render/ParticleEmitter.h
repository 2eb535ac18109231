#pragma once
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sc {

// A particle effect's settings and whether it emits; the particles themselves are the
// renderer's business.
class ParticleEmitter : public Component {
public:
    float rate = 10;     // particles per second while playing
    bool playOnAwake = true;
    Color color{1, 1, 1, 1};
    float size = 1;      // metres, halfway through a particle's life
    float lifetime = 5;  // seconds
    float speed = 1;     // metres a second along the object's up as a particle is born
    float spread = 0.5f; // metres a second of random push in any direction
    float gravity = 0;   // metres a second squared pulling down (negative lifts)
    // Size at birth and at the end of its life, as multiples of `size` (smoke grows, sparks shrink).
    float startScale = 0.6f;
    float endScale = 1.4f;
    bool additive = false; // adds its light to what is behind it (flames, sparks)
    int maxParticles = 2000; // alive at once for this emitter

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    // Emitting: played and not stopped since, and live.
    bool isPlaying() const { return playing_ && live(); }

    // Asks for `count` particles at once at the object's place, playing or not (sparks of a
    // crash); the renderer spawns them on its next frame.
    void emit(int count) {
        if (count > 0) burst_ = burst_ + count > 10000 ? 10000 : burst_ + count;
    }
    int pendingBurst() const { return burst_; }
    int takeBurst() {
        const int n = burst_;
        burst_ = 0;
        return n;
    }

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    friend class RenderLists;
    friend class ParticleField;
    bool playing_ = false;
    int burst_ = 0;
    std::size_t listSlot_ = ~std::size_t(0); // where it sits in the engine's list of live emitters
    std::size_t fieldSlot_ = ~std::size_t(0); // where the renderer's particles keep its state
};

} // namespace sc
