#include "platform/render/ParticleField.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleEmitter.h"

namespace sc {

void ParticleField::update(const std::vector<ParticleEmitter*>& live, float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    std::set<const ParticleEmitter*> seen;
    std::uniform_real_distribution<float> unit(-1, 1), zeroOne(0, 1);
    for (ParticleEmitter* e : live) {
        seen.insert(e);
        State& s = emitters_[e];
        if (s.life.lock() != e->lifeToken()) { // a new emitter at an old address
            s = State{};
            s.life = e->lifeToken();
        }

        for (Born& p : s.born) {
            p.age += dt;
            p.position += p.velocity * dt;
            p.velocity *= std::pow(0.6f, dt); // the air slows them
        }
        std::erase_if(s.born, [](const Born& p) { return p.age >= p.lifetime; });

        const float rate = std::isfinite(e->rate) ? std::max(0.0f, e->rate) : 0.0f;
        if (e->isPlaying() && rate > 0 && dt > 0) {
            s.pending += double(rate) * dt;
            const GameObject& o = e->object();
            const Vec3 at = o.position(), up = o.up();
            const float size = std::isfinite(e->size) ? std::max(0.0f, e->size) : 1.0f;
            const float life = std::isfinite(e->lifetime) && e->lifetime > 0 ? e->lifetime : 1.0f;
            for (; s.pending >= 1; s.pending -= 1) {
                if (s.born.size() >= kMaxPerEmitter) continue;
                const Vec3 jitter(unit(rng_), unit(rng_), unit(rng_));
                Born p;
                p.position = at + jitter * (0.15f * size);
                p.velocity = up * (size * (0.8f + 0.6f * zeroOne(rng_))) + jitter * (0.5f * size);
                p.age = zeroOne(rng_) * std::min(dt, life); // spread over the frame, not in clumps
                p.lifetime = life * (0.8f + 0.4f * zeroOne(rng_));
                p.size = size;
                const float shade = 0.9f + 0.2f * zeroOne(rng_);
                p.color = {std::min(1.0f, e->color.r * shade), std::min(1.0f, e->color.g * shade),
                           std::min(1.0f, e->color.b * shade), e->color.a};
                s.born.push_back(p);
            }
        } else if (!e->isPlaying()) {
            s.pending = 0;
        }

        s.shown.clear();
        for (const Born& p : s.born) {
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const float fade = std::min(1.0f, t * 8) * (1 - t);
            s.shown.push_back({p.position, p.velocity, p.age, p.lifetime, p.size * (0.6f + 0.8f * t),
                               {p.color.r, p.color.g, p.color.b, p.color.a * fade}});
        }
    }
    std::erase_if(emitters_, [&](const auto& kv) { return !seen.count(kv.first); });
}

std::size_t ParticleField::count() const {
    std::size_t n = 0;
    for (auto& [e, s] : emitters_) n += s.shown.size();
    return n;
}

void ParticleField::forEach(const std::function<void(const Particle&)>& fn) const {
    for (auto& [e, s] : emitters_)
        for (const Particle& p : s.shown) fn(p);
}

std::vector<ParticleField::Particle> ParticleField::particlesOf(const ParticleEmitter& emitter) const {
    auto it = emitters_.find(&emitter);
    return it == emitters_.end() ? std::vector<Particle>{} : it->second.shown;
}

} // namespace sc
