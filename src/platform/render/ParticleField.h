#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Math.h"

namespace sc {

class ParticleEmitter;

// The particles of every particle effect, simulated in world space on game time (slow motion
// slows them; a time scale of 0 freezes them).
//
// A playing emitter spawns `rate` particles a second at its object's position, and a burst asked
// for with emit() all at once; each leaves along the object's up at `speed` with `spread`, falls
// by `gravity`, goes from `startScale` to `endScale` times `size` and fades out over its
// `lifetime`. A stopped emitter spawns no more and lets its particles live out their time; an
// emitter that is no longer live (object inactive or destroyed) takes its particles with it.
//
// The particles are pooled: every emitter keeps its own, all together at most kBudget, and the
// list handed to the renderer is kept between frames, so a steady frame allocates nothing.
// Emitters beyond the viewer's reach spawn nothing: a puff there would be a pixel or two.
class ParticleField {
public:
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0;
        float lifetime = 1;
        float size = 1;  // now, in metres
        Color color;     // now, alpha faded
    };

    static constexpr std::size_t kMaxPerEmitter = 2000;
    static constexpr std::size_t kBudget = 3000; // all emitters together

    ParticleField();

    // Advances by `dt` seconds; `live` are the emitters that are live this frame.
    void update(const std::vector<ParticleEmitter*>& live, float dt);
    // Where the view is; emitters farther than `reach` metres from it spawn nothing.
    void setViewer(const Vec3& eye, float reach) {
        eye_ = eye;
        reach_ = reach;
    }
    void clear();

    std::size_t count() const { return shown_.size(); }
    // This frame's particles: the blended ones first, the additive ones from additiveBegin().
    const std::vector<Particle>& particles() const { return shown_; }
    std::size_t additiveBegin() const { return additiveBegin_; }
    // The particles of one emitter (empty when it has none).
    std::vector<Particle> particlesOf(const ParticleEmitter& emitter) const;

private:
    struct Born {
        Vec3 position, velocity;
        float age, lifetime, size, endSize, gravity;
        Color color;
    };
    struct State {
        std::weak_ptr<const bool> life;
        double pending = 0; // fraction of a particle still to spawn
        std::vector<Born> born;
        std::uint64_t seen = 0;
        bool additive = false;
        std::size_t shownFrom = 0, shownCount = 0;
    };
    void spawn(State& s, const ParticleEmitter& e, int count, float dt, std::size_t& alive);
    void show(State& s);

    std::map<const ParticleEmitter*, State> emitters_;
    std::vector<Particle> shown_;
    std::size_t additiveBegin_ = 0;
    std::uint64_t frame_ = 0;
    Vec3 eye_{0.0f};
    float reach_ = std::numeric_limits<float>::infinity();
    std::mt19937 rng_{12345};
};

} // namespace sc
