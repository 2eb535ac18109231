#pragma once

namespace sc {

class Component;
class PhysicsSystem;

// Work a component does around each fixed physics step, for rooms above the physics (the
// vehicle kit's controller turns its inputs into wheel torques before the step and holds its
// speed caps after). A hook joins the engine's physics world while its component is live; the
// world calls the hooks in the order they joined, each guarded as its component's handler.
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

private:
    friend class PhysicsSystem;
    PhysicsSystem* physics_ = nullptr;
};

} // namespace sc
