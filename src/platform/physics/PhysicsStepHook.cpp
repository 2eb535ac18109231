/*
 * Joins a step hook to its engine's physics world and removes it on destruction, physics_ being
 * null while it is in none.
 */
#include "platform/physics/PhysicsStepHook.h"

#include "platform/core/Component.h"
#include "platform/physics/PhysicsSystem.h"

namespace sc {

PhysicsStepHook::~PhysicsStepHook() { leavePhysics(); }

void PhysicsStepHook::joinPhysics(Component& owner) {
    if (PhysicsSystem* p = PhysicsSystem::of(owner.engine())) p->addStepHook(owner, *this);
}

void PhysicsStepHook::leavePhysics() {
    if (physics_) physics_->removeStepHook(*this);
}

} // namespace sc
