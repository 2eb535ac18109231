#pragma once
#include <cstdint>
#include <limits>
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
// Emitters beyond the viewer's reach spawn nothing, nor those whose puffs would be under
// kLeastPixels across where they are: a puff there would be a pixel or two. The near ones
// spawn first, and the farther ones only while fewer than kFarBudget are alive, so that a
// town's far traffic never takes the budget from the smoke by the camera.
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
    static constexpr float kLeastPixels = 3;     // across, of a puff of the emitter's size
    static constexpr float kNearPixels = 12;     // puffs at least this big spawn first
    static constexpr std::size_t kFarBudget = 2000; // the farther emitters spawn while fewer are alive

    ParticleField();

    // Advances by `dt` seconds; `live` are the emitters that are live this frame.
    void update(const std::vector<ParticleEmitter*>& live, float dt);
    // Where the view is; emitters farther than `reach` metres from it spawn nothing. With
    // `pixelsPerMetre` (how many pixels across a metre is at a metre away), neither do those
    // whose puffs would be under kLeastPixels across.
    void setViewer(const Vec3& eye, float reach, float pixelsPerMetre = 0) {
        eye_ = eye;
        reach_ = reach;
        pixelsPerMetre_ = pixelsPerMetre;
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
        const ParticleEmitter* emitter = nullptr; // none: a free slot
        std::weak_ptr<const bool> life;
        double pending = 0; // fraction of a particle still to spawn
        std::vector<Born> born;
        std::uint64_t seen = 0, spawned = 0; // the frames it was last aged and spawned for
        float distance = 0;                  // from the viewer, this frame
        bool additive = false;
        std::size_t shownFrom = 0, shownCount = 0;
    };
    void spawn(State& s, const ParticleEmitter& e, int count, float dt, std::size_t& alive, std::size_t budget);
    void spawnFor(ParticleEmitter& e, float dt, std::size_t& alive, std::size_t budget);
    void show(State& s);
    // Where the emitter's state is; states_.size() when it has none.
    std::size_t slotOf(const ParticleEmitter& e) const;

    // Each emitter's state in a slot it notes (the note is checked: another field may have
    // written it), so that thousands of emitters are found without a search.
    std::vector<State> states_;
    std::vector<std::size_t> free_;
    std::vector<ParticleEmitter*> later_; // this frame's farther emitters, spawned after the near ones
    std::vector<Particle> shown_;
    std::size_t additiveBegin_ = 0;
    std::uint64_t frame_ = 0;
    Vec3 eye_{0.0f};
    float reach_ = std::numeric_limits<float>::infinity();
    float pixelsPerMetre_ = 0;
    std::mt19937 rng_{12345};
};

} // namespace sc
