#pragma once
#include <cstdint>

namespace sc {

class Component;
class PhysicsSystem;
class RigidBody;

// Work a component does around each fixed physics step, for rooms above the physics (the
// vehicle kit's controller turns its inputs into wheel torques before the step and holds its
// speed caps after). A hook joins the engine's physics world while its component is live; the
// world calls the hooks in the order they joined, each guarded as its component's handler.
//
// A hook whose work reads and writes one body and that body's own parts alone (a car's
// controller and its wheels) may ride with that body: it is then called as the world drives the
// body, before the step just before the body's wheels take their torques (after the scene was
// synced into the world) and after it just after the body was written back, so that each car's
// parts are read once a step while they are at hand. A ridden body that is not driven this step
// (kinematic, not in the world) still gets its hook called once each way.
class PhysicsStepHook {
public:
    virtual ~PhysicsStepHook();

    virtual void prePhysicsStep(float dt) = 0;
    virtual void postPhysicsStep(float dt) = 0;

protected:
    // Joins the physics world of `owner`'s engine (nothing when it has none); leaving twice is
    // harmless.
    void joinPhysics(Component& owner);
    void leavePhysics();
    // Rides with `body` from now on (nullptr: with none). Refused (no ride) while the hook is
    // not in a physics world, or when the body is not in the same one or another hook rides it.
    void rideWith(RigidBody* body);
    RigidBody* riding() const { return rides_; }

private:
    friend class PhysicsSystem;
    friend class RigidBody;
    PhysicsSystem* physics_ = nullptr;
    Component* owner_ = nullptr;
    RigidBody* rides_ = nullptr;
    // The physics system's step count when the hook was last called before and after a step.
    std::uint64_t preAt_ = ~std::uint64_t(0), postAt_ = ~std::uint64_t(0);
};

} // namespace sc
