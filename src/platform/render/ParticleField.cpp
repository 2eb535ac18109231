/*
 * Simulates the particles of the live emitters and lays them out flat for drawing. Each update
 * ages what exists, spawns for emitters that look large on screen before the others, frees the
 * states of emitters no longer listed, then rebuilds the shown list with additive particles last.
 * A state is tied to its emitter by pointer, slot number and life token, and frame stamps keep one
 * listed twice from being handled twice.
 */
#include "platform/render/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleEmitter.h"

namespace sc {

namespace {

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

// The capacity reserved here is the limit show() stops at.
ParticleField::ParticleField() { shown_.reserve(kBudget); }

// Emitters keep their old slot numbers; slotOf() rejects them by range and pointer.
void ParticleField::clear() {
    states_.clear();
    free_.clear();
    shown_.clear();
    additiveBegin_ = 0;
}

void ParticleField::spawn(State& s, const ParticleEmitter& e, int count, float dt, std::size_t& alive, std::size_t budget) {
    const std::size_t cap = std::min<std::size_t>(kMaxPerEmitter, std::size_t(std::max(0, e.maxParticles)));
    // Both differences are unsigned, so each is guarded against wrapping. With a cap of 100, 90
    // already born and 50 left in the budget, a count of 20 adds 10.
    const std::size_t room = std::min(cap > s.born.size() ? cap - s.born.size() : 0, budget > alive ? budget - alive : 0);
    const std::size_t n = std::min(room, std::size_t(std::max(0, count)));
    if (n == 0) return;
    std::uniform_real_distribution<float> unit(-1, 1), zeroOne(0, 1);
    const GameObject& o = e.object();
    const Vec3 at = o.position(), up = o.up();
    const float size = std::max(0.0f, finiteOr(e.size, 1.0f));
    // Must stay above zero, as show() divides by the lifetime.
    const float life = std::isfinite(e.lifetime) && e.lifetime > 0 ? e.lifetime : 1.0f;
    const float speed = finiteOr(e.speed, 1.0f), spread = std::max(0.0f, finiteOr(e.spread, 0.5f));
    const float startScale = std::max(0.0f, finiteOr(e.startScale, 0.6f)), endScale = std::max(0.0f, finiteOr(e.endScale, 1.4f));
    const float gravity = finiteOr(e.gravity, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        // One random vector moves both the birthplace and the velocity, so particles drift outward
        // from the emitter.
        const Vec3 jitter(unit(rng_), unit(rng_), unit(rng_));
        Born p;
        p.position = at + jitter * (0.15f * size);
        p.velocity = up * (speed * (0.8f + 0.6f * zeroOne(rng_))) + jitter * spread;
        p.age = zeroOne(rng_) * std::min(dt, life); // spread over the frame, not in clumps
        p.lifetime = life * (0.8f + 0.4f * zeroOne(rng_));
        p.size = size * startScale;
        p.endSize = size * endScale;
        p.gravity = gravity;
        const float shade = 0.9f + 0.2f * zeroOne(rng_);
        p.color = {std::min(1.0f, e.color.r * shade), std::min(1.0f, e.color.g * shade), std::min(1.0f, e.color.b * shade),
                   e.color.a};
        s.born.push_back(p);
    }
    alive += n;
}

// Tries the remembered slot first and searches all states only when it does not match; the number
// of states means none was found.
std::size_t ParticleField::slotOf(const ParticleEmitter& e) const {
    if (e.fieldSlot_ < states_.size() && states_[e.fieldSlot_].emitter == &e) return e.fieldSlot_;
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].emitter == &e) return i;
    return states_.size();
}

void ParticleField::update(const std::vector<ParticleEmitter*>& live, float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    ++frame_;
    // As a power of the time step, the slowing does not depend on frame rate: two steps of half a
    // second leave 0.6 of the speed, as one whole second does.
    const float drag = std::pow(0.6f, dt); // the air slows them

    // Age what there is first, so that the budget counts only the living.
    std::size_t alive = 0;
    for (std::size_t i = 0; i < live.size(); ++i) {
        // A town's thousands of emitters lie all over the heap: the next ones' memory is asked
        // for while this one is aged.
        if (i + 8 < live.size()) __builtin_prefetch(live[i + 8]);
        ParticleEmitter* e = live[i];
        std::size_t slot = slotOf(*e);
        if (slot == states_.size()) {
            if (free_.empty()) {
                states_.emplace_back();
            } else {
                slot = free_.back();
                free_.pop_back();
            }
            states_[slot].emitter = e;
        }
        e->fieldSlot_ = slot;
        State& s = states_[slot];
        if (s.life.lock() != e->lifeToken()) { // a new emitter at an old address
            s = State{};
            s.emitter = e;
            s.life = e->lifeToken();
            // About rate times lifetime are alive at once, and single lifetimes run up to 1.2
            // times the set one. Rate 10 and lifetime 5 reserve 62 + 8 = 70 places, if the cap
            // allows.
            const float expected = std::max(0.0f, finiteOr(e->rate, 0.0f)) * std::max(0.0f, finiteOr(e->lifetime, 0.0f)) * 1.25f;
            s.born.reserve(std::min<std::size_t>(kMaxPerEmitter, std::size_t(std::min(expected, 4000.0f)) + 8));
        }
        if (s.seen == frame_) continue; // listed twice
        s.seen = frame_;
        s.additive = e->additive;
        for (Born& p : s.born) {
            p.age += dt;
            p.velocity.y -= p.gravity * dt;
            p.position += p.velocity * dt;
            p.velocity *= drag;
        }
        std::erase_if(s.born, [](const Born& p) { return p.age >= p.lifetime; });
        alive += s.born.size();
    }

    // The near ones first, then the rest with what the budget has left.
    later_.clear();
    for (ParticleEmitter* e : live) {
        const float size = std::max(0.0f, finiteOr(e->size, 1.0f));
        const float distance = glm::length(e->object().position() - eye_);
        states_[e->fieldSlot_].distance = distance;
        // Compares the size in pixels with the threshold without dividing, so a distance of zero
        // is no special case. With no pixel scale set, every emitter counts as near.
        if (pixelsPerMetre_ > 0 && size * pixelsPerMetre_ < kNearPixels * distance)
            later_.push_back(e);
        else
            spawnFor(*e, dt, alive, kBudget);
    }
    for (ParticleEmitter* e : later_) spawnFor(*e, dt, alive, kFarBudget);

    for (std::size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        // Freed slots are emptied but not erased, since the other emitters remember theirs by
        // number. The null check keeps a free slot from being listed as free twice.
        if (!s.emitter || s.seen == frame_) continue;
        s = State{};
        free_.push_back(i);
    }

    shown_.clear();
    for (State& s : states_)
        if (s.emitter && !s.additive) show(s);
    additiveBegin_ = shown_.size();
    for (State& s : states_)
        if (s.emitter && s.additive) show(s);
}

void ParticleField::spawnFor(ParticleEmitter& e, float dt, std::size_t& alive, std::size_t budget) {
    State& s = states_[e.fieldSlot_];
    if (s.spawned == frame_) return; // listed twice
    s.spawned = frame_;
    const float distance = s.distance;
    const float size = std::max(0.0f, finiteOr(e.size, 1.0f));
    const bool near = distance <= reach_ && (pixelsPerMetre_ <= 0 || size * pixelsPerMetre_ >= kLeastPixels * distance);
    // Taken even when the emitter is too far or too small to show, so that an old burst does not
    // go off when the view comes closer.
    const int burst = e.takeBurst();
    if (near && burst > 0) spawn(s, e, burst, 0, alive, budget);
    const float rate = std::max(0.0f, finiteOr(e.rate, 0.0f));
    if (e.isPlaying() && near && rate > 0 && dt > 0) {
        // The fraction is carried over: at 1.6 particles a frame, the first frame spawns 1 and
        // keeps 0.6, the next has 2.2 and spawns 2. Whole particles that found no room are
        // dropped, not owed.
        s.pending += double(rate) * dt;
        const int whole = int(std::min(s.pending, double(kMaxPerEmitter)));
        s.pending -= std::floor(s.pending);
        spawn(s, e, whole, dt, alive, budget);
    } else {
        s.pending = 0;
    }
}

void ParticleField::show(State& s) {
    s.shownFrom = shown_.size();
    for (const Born& p : s.born) {
        if (shown_.size() == shown_.capacity()) break; // never grows past the budget it was given
        // The clamp is needed: after a long frame a newborn's age can already exceed its own
        // lifetime, and it then shows with no opacity.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Fades in over the first eighth of its life and out over the whole: 0.875 at t = 0.125,
        // 0.5 at t = 0.5.
        const float fade = std::min(1.0f, t * 8) * (1 - t);
        shown_.push_back({p.position, p.velocity, p.age, p.lifetime, p.size + (p.endSize - p.size) * t,
                          {p.color.r, p.color.g, p.color.b, p.color.a * fade}});
    }
    s.shownCount = shown_.size() - s.shownFrom;
}

// Copies the emitter's stretch of the shown list as the last update left it; empty for an emitter
// without a state.
std::vector<ParticleField::Particle> ParticleField::particlesOf(const ParticleEmitter& emitter) const {
    const std::size_t slot = slotOf(emitter);
    if (slot == states_.size()) return {};
    const auto from = shown_.begin() + std::ptrdiff_t(states_[slot].shownFrom);
    return {from, from + std::ptrdiff_t(states_[slot].shownCount)};
}

} // namespace sc
