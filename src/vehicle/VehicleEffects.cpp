#include "vehicle/VehicleEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/VehicleController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "vehicle/RoadPieces.h"

namespace sc {

namespace {

constexpr float kGroundCheckPeriod = 0.25f; // seconds; the ground under a car changes slowly

// Moves `value` toward `target`, settling in about `tau` seconds.
float smooth(float value, float target, float dt, float tau) { return value + (target - value) * std::min(1.0f, dt / tau); }

} // namespace

void VehicleEffects::onStart() {
    body_ = object().get<RigidBody>();
    controller_ = object().get<VehicleController>();
    lastPosition_ = object().position();
    // Cars of a whole street should not all look at the ground in the same frame.
    groundTimer_ = kGroundCheckPeriod * float(reinterpret_cast<std::uintptr_t>(this) % 97) / 97.0f;
    if (!dust.empty() && !looseGround.empty() && !roadSurfaces.empty()) findRoads();
}

// Once, as the car starts: every road piece of the scene, the hidden levels' too (they show later).
void VehicleEffects::findRoads() {
    roads_.clear();
    RoadPieces::of(engine()).collect(engine(), roadSurfaces, roads_);
}

namespace {

bool sameTarget(const std::weak_ptr<const bool>& a, const std::weak_ptr<const bool>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void VehicleEffects::findEmitters() {
    const std::uint64_t destructions = engine().destructions();
    bool same = destructions == emittersFoundAt_ && dust_.size() == dust.size() && sameTarget(exhaustToken_, exhaust.token());
    for (size_t i = 0; same && i < dust.size(); ++i) same = sameTarget(dust_[i].token, dust[i].token());
    if (same) return;
    emittersFoundAt_ = destructions;
    exhaust_ = exhaust.get();
    exhaustToken_ = exhaust.token();
    dust_.clear();
    for (const Ref<ParticleEmitter>& d : dust) dust_.push_back({d.get(), d.token()});
}

bool VehicleEffects::onRoad(const Vec3& at) const {
    for (const RoadPieces::Piece& s : roads_) {
        const GameObject* o = s.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const Vec3 local = o->inverseTransformPoint(at);
        if (std::abs(local.x) <= s.half && std::abs(local.z) <= s.half) return true;
    }
    return false;
}

void VehicleEffects::onUpdate() {
    const float dt = deltaTime();
    if (!(dt > 0)) return;
    const Vec3 at = object().position();
    float measured = glm::length(at - lastPosition_) / dt;
    lastPosition_ = at;
    if (body_ && !body_->isKinematic) measured = glm::length(body_->velocity());
    if (!std::isfinite(measured)) measured = 0;
    const float before = speed_;
    speed_ = smooth(speed_, measured, dt, 0.15f);
    accel_ = smooth(accel_, (speed_ - before) / dt, dt, 0.3f);

    float pedal = std::clamp(accel_ / 4.0f, 0.0f, 1.0f);
    if (controller_) pedal = std::max(pedal, std::clamp(controller_->throttleInput, 0.0f, 1.0f));
    throttle_ = pedal;
    findEmitters();
    if (ParticleEmitter* e = exhaust_) e->rate = idleSmoke + throttleSmoke * throttle_;

    if (dust.empty()) return;
    groundTimer_ -= dt;
    if (groundTimer_ <= 0) {
        groundTimer_ += kGroundCheckPeriod;
        checkGround();
    }
    const float kmh = speedKmh(), from = loose_ ? looseDustKmh : dustKmh;
    // Grows from nothing at the threshold to the full rate at twice it.
    const float amount = from > 0 ? std::clamp((kmh - from) / from, 0.0f, 1.0f) : 1.0f;
    for (const Found& d : dust_)
        if (d.emitter) d.emitter->rate = dustRate * amount;
}

void VehicleEffects::checkGround() {
    loose_ = false;
    const ParticleEmitter* wheel = dust.front().get();
    if (!wheel || looseGround.empty()) return;
    // From just above where the tyre meets the ground, so that the car's own body is not in the way.
    const Vec3 from = wheel->object().position() + Vec3(0, 0.6f, 0);
    const auto hit = raycast(engine(), from, Vec3(0, -1, 0), 2.0f, false);
    if (!hit || !hit->object) return;
    const MeshRenderer* look = hit->object->get<MeshRenderer>();
    const MaterialRef ground = look ? look->sharedMaterial() : nullptr;
    loose_ = ground && std::find(looseGround.begin(), looseGround.end(), ground) != looseGround.end() && !onRoad(hit->point);
}

void VehicleEffects::onCollisionEnter(const Collision& c) {
    ParticleEmitter* e = sparks.get();
    if (!e || !(sparkSpeed > 0)) return;
    // Along the normal only: a car resting or rolling on the ground slides along it and throws nothing.
    const float closing = std::abs(glm::dot(c.relativeVelocity, c.normal));
    if (!std::isfinite(closing) || closing < sparkSpeed) return;
    const Vec3 n = glm::length(c.normal) > 0.5f ? glm::normalize(c.normal) : Vec3(0, 1, 0);
    const Vec3 side = std::abs(n.y) < 0.9f ? glm::cross(n, Vec3(0, 1, 0)) : glm::cross(n, Vec3(1, 0, 0));
    GameObject& o = e->object();
    o.setPosition(c.point);
    o.setRotation(lookRotation(glm::normalize(side), n, o.rotation())); // they fly off the struck face
    e->emit(int(std::lround(float(sparkCount) * std::min(3.0f, closing / sparkSpeed))));
}

} // namespace sc
