/*
 * Velocity, force and torque calls only store values and raise flags here, leaving the motion to
 * the physics step. Each ForceMode has its own sum, so calls of different modes never mix.
 * Enabling hands the body to the PhysicsSystem, if there is one; disabling or destruction takes it
 * out through physics_.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace sc {

RigidBody::~RigidBody() {
    if (physics_) physics_->removeBody(*this);
}

void RigidBody::onEnable() {
    if (PhysicsSystem* p = PhysicsSystem::of(engine())) p->addBody(*this);
}

void RigidBody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

void RigidBody::setVelocity(Vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
}

void RigidBody::setAngularVelocity(Vec3 degPerSecond) {
    angularVelocity_ = degPerSecond;
    angularVelocityDirty_ = true;
}

void RigidBody::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    automaticCenterOfMass_ = false;
}

Vec3 RigidBody::worldCenterOfMass() const { return object().transformPoint(centerOfMass_); }

Vec3 RigidBody::pointVelocity(const Vec3& worldPoint) const {
    // The cross product needs radians: 180 degrees per second about y, 2 m along x from the
    // centre, adds about -6.28 m/s in z.
    return velocity_ + glm::cross(glm::radians(angularVelocity_), worldPoint - worldCenterOfMass());
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    force_[static_cast<int>(mode)] += force;
    forcesPending_ = true;
}

void RigidBody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    addForce(object().rotation() * localForce, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    // Off the centre the mass-free modes have no plain meaning; they act as the force (or
    // impulse) that would give the whole body that change.
    Vec3 f = force;
    // With mass 2, an acceleration of 3 becomes a force of 6, which the torque below must use too.
    if (mode == ForceMode::Acceleration) f *= mass, mode = ForceMode::Force;
    if (mode == ForceMode::VelocityChange) f *= mass, mode = ForceMode::Impulse;
    addForce(f, mode);
    addTorque(glm::cross(worldPoint - worldCenterOfMass(), f), mode);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    torque_[static_cast<int>(mode)] += torque;
    forcesPending_ = true;
}

void RigidBody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    addTorque(object().rotation() * localTorque, mode);
}

void RigidBody::movePosition(const Vec3& worldPosition) {
    object().setPosition(worldPosition);
    // Marks the placement just made as a move with velocity, not a teleport.
    smoothMove_ = true;
}

void RigidBody::moveRotation(const Quat& worldRotation) {
    object().setRotation(worldRotation);
    smoothMove_ = true;
}

} // namespace sc
