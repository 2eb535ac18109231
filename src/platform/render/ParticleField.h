#pragma once
#include <functional>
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
// A playing emitter spawns `rate` particles a second at its object's position; each rises along
// the object's up with some spread, grows from 0.6 to 1.4 times `size` and fades out over its
// `lifetime`. A stopped emitter spawns no more and lets its particles live out their time; an
// emitter that is no longer live (object inactive or destroyed) takes its particles with it.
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

    // Advances by `dt` seconds; `live` are the emitters that are live this frame.
    void update(const std::vector<ParticleEmitter*>& live, float dt);
    void clear() { emitters_.clear(); }

    std::size_t count() const;
    void forEach(const std::function<void(const Particle&)>& fn) const;
    // The particles of one emitter (empty when it has none).
    std::vector<Particle> particlesOf(const ParticleEmitter& emitter) const;

private:
    struct Born {
        Vec3 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    struct State {
        std::weak_ptr<const bool> life;
        double pending = 0; // fraction of a particle still to spawn
        std::vector<Born> born;
        std::vector<Particle> shown;
    };
    std::map<const ParticleEmitter*, State> emitters_;
    std::mt19937 rng_{12345};
};

} // namespace sc
