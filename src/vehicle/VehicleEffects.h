#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"
#include "vehicle/RoadPieces.h"

namespace sc {

class ParticleEmitter;
class RigidBody;
class VehicleController;

// What a car throws out as it drives: exhaust smoke that thickens under throttle, dust from the
// wheels at speed or on loose ground, and sparks where it knocks into something hard. It only
// sets the rates of its emitters; the renderer's particle pool does the rest. Works for cars
// driven by physics and for ones moved along a path (their speed is read from how far they went).
class VehicleEffects : public Behaviour {
public:
    Ref<ParticleEmitter> exhaust;
    std::vector<Ref<ParticleEmitter>> dust;
    Ref<ParticleEmitter> sparks;
    float idleSmoke = 4;       // puffs a second with the engine ticking over
    float throttleSmoke = 26;  // extra puffs a second at full throttle or hard acceleration
    float dustKmh = 60;        // the wheels throw dust above this on a road
    float looseDustKmh = 8;    // and above this on loose ground
    float dustRate = 24;       // puffs a second per wheel once well past the threshold
    std::vector<MaterialRef> looseGround; // the ground that kicks up dust (grass, dirt)
    // What is laid over it and keeps the dust down (asphalt, pavement): roads are looks only,
    // with the ground's collider under them, so a ray alone cannot tell a road from a field.
    std::vector<MaterialRef> roadSurfaces;
    float sparkSpeed = 4;      // closing speed (m/s) of a knock that throws sparks
    int sparkCount = 20;       // sparks of a knock at that speed; harder knocks throw more

    // As worked out in the last frame.
    float speedKmh() const { return speed_ * 3.6f; }
    float throttle() const { return throttle_; }
    bool onLooseGround() const { return loose_; }

    void onStart() override;
    void onUpdate() override;
    void onCollisionEnter(const Collision& c) override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void findRoads();
    void findEmitters();
    bool onRoad(const Vec3& at) const;
    void checkGround();

    std::vector<RoadPieces::Piece> roads_;
    // The emitters as last looked up: reading a reference reads its life token, seldom in the
    // cache, so they are looked up again only after something was destroyed or a field was
    // pointed elsewhere. The dust's emitters and tokens share one list, read together.
    struct Found {
        ParticleEmitter* emitter = nullptr;
        std::weak_ptr<const bool> token;
    };
    ParticleEmitter* exhaust_ = nullptr;
    std::weak_ptr<const bool> exhaustToken_;
    std::vector<Found> dust_;
    std::uint64_t emittersFoundAt_ = ~std::uint64_t(0); // Engine::destructions() then

    RigidBody* body_ = nullptr;
    VehicleController* controller_ = nullptr;
    Vec3 lastPosition_{0.0f};
    float speed_ = 0;     // m/s, smoothed
    float accel_ = 0;     // m/s², smoothed
    float throttle_ = 0;  // 0..1
    float groundTimer_ = 0;
    bool loose_ = false;
};

} // namespace sc
