/*
 * Copies an entering body's velocity into shared storage; a collider without a body leaves it
 * unchanged.
 */
#include "vehicle/VelocityCollider.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sc {

void VelocityCollider::onTriggerEnter(Collider& other) {
    if (const RigidBody* rb = other.attachedRigidBody()) currentVelocity = rb->velocity();
}

} // namespace sc
