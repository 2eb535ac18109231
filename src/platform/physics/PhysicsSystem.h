#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace sc {

class Collider;
class PhysicsWorldImpl;
class PhysicsStepHook;
class RigidBody;

// The physics world behind the scene (on Bullet). Rigid bodies, colliders and vehicle
// controllers join it when they become live and leave it when they stop being live, so a
// deactivated or destroyed object has no shape in the world and gets no more contact events.
//
// Each fixed step: step hooks run (vehicle controllers turn their inputs into wheel torques),
// moved objects are synced into the world, the world advances, bodies write their placements
// back, step hooks run again (speed caps), and contact events are delivered: enter, stay and
// exit for triggers and collisions, to every component of each collider's object and of its
// body's object, while that object is active. A contact that ends because a collider left the
// world (disabled, deactivated, destroyed) sends its exit at once to the side that stays, so a
// volume hears a car that was switched off inside it leave; the side that left hears nothing.
//
// Choices where the engine contract is silent:
// - Pairs: a trigger reports against anything when at least one side has a rigid body
//   (kinematic counts); solid colliders report only when one side is a non-kinematic body.
//   Colliders of the same body never meet each other.
// - Solid contacts count as touching up to 1 cm apart; triggers only while overlapping.
// - Bodies never sleep, so resting contacts keep reporting "stay".
// - Friction and bounciness of two shapes multiply; a body with several solid colliders uses
//   those of its first.
// - An "unlimited" ray reaches 20 km.
// - Events are delivered after the step in a fixed order (by when the colliders joined):
//   enters and stays first, then exits.
class PhysicsSystem : public EngineSystem {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The engine's physics system, nullptr when it has none.
    static PhysicsSystem* of(Engine& engine);

    void physicsStep(Engine& engine, float dt) override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // The nearest collider along the ray, trigger volumes included unless told otherwise. A
    // collider the ray starts inside is not hit. Wheels are not hit.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                      bool hitTriggers = true);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited, bool hitTriggers = true) {
        return raycast(ray.origin, ray.direction, maxDistance, hitTriggers);
    }
    // Every collider along the ray, nearest first, with the same rules.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                       bool hitTriggers = true);
    // Colliders (not wheels) whose shapes overlap a ball.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, bool hitTriggers = true);

    // The ray from a camera through a screen pixel (origin at the top left), for a camera at
    // `cameraPosition` turned by `cameraRotation` with a vertical field of view in degrees;
    // `aspect` is width / height. It starts `nearClip` in front of the camera.
    static Ray screenPointToRay(Vec2 pixel, Vec2 screenSize, const Vec3& cameraPosition, const Quat& cameraRotation,
                                float fieldOfView, float aspect, float nearClip = 0);

    // The platform components join and leave through these.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    // A collider's shape field was written.
    void colliderReshaped(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    // Work done around each step by components of the rooms above (see PhysicsStepHook).
    void addStepHook(Component& owner, PhysicsStepHook& hook);
    void removeStepHook(PhysicsStepHook& hook);

    // Counts of what is in the world, for tests and diagnostics.
    int bodyCount() const;
    int colliderCount() const;
    int shapeCount() const; // Bullet shapes in use; colliders of the same measures share one

private:
    // Lists a step fills and empties again, kept for their storage.
    struct Scratch;
    void runHooks(Engine& engine, float dt, bool beforeStep);

    Engine& engine_;
    std::unique_ptr<PhysicsWorldImpl> impl_;
    std::unique_ptr<Scratch> scratch_;
    struct StepHook {
        Component* owner;
        PhysicsStepHook* hook;
    };
    bool hasHook(const PhysicsStepHook* hook) const;

    std::vector<StepHook> hooks_;
    std::uint64_t hookRemovals_ = 0;
};

} // namespace sc
