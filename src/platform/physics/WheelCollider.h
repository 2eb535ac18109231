#pragma once
#include "platform/physics/Collider.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// One physics wheel of a car: a suspended ray that holds the car up and pushes it along. It
// belongs to the rigid body above it, like any collider. Its mounting point is its object's
// placement (plus `center`), read again whenever the object moves, so a wheel object slid
// sideways at run time widens the track the physics drives on. The wheel hangs straight down
// from the mount by up to `suspensionDistance`; the car's own object frame gives "down" and
// "forward".
//
// Wheels take no part in contacts and ray casts; they are not shapes.
class WheelCollider : public Collider {
public:
    float radius = 0.35f;
    float suspensionDistance = 0.25f;
    float suspensionSpring = 35000; // N per metre of compression, per wheel
    float suspensionDamper = 4500;  // N per m/s
    float grip = 1.5f;              // tyre friction coefficient
    // How much of the tyre's side force tips the car (0: none, 1: all of it); lower keeps
    // cars upright in turns.
    float rollInfluence = 0.1f;
    // An optional visible wheel, placed at the wheel's pose after every physics step.
    Ref<GameObject> visual;

    // Set by whoever drives the car, read by the physics at each step.
    float motorTorque = 0; // N·m, positive drives forward
    float brakeTorque = 0; // N·m, 0 or more
    float steerAngle = 0;  // degrees, positive turns right

    Kind kind() const override { return Kind::Wheel; }
    Bounds localBounds() const override;
    ShapeKey shapeKey() const override { return {Kind::Wheel, 0, 0, 0, 0, 0, 0}; }

    // The wheel's centre and its rotation (steer and spin included), in the world.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    Vec3 worldPosition() const;
    Quat worldRotation() const;
    // Where the suspension is mounted, in the world.
    Vec3 mountPoint() const;

    bool isGrounded() const { return grounded_; }
    // Revolutions per minute, positive rolling forward.
    float rpm() const { return rpm_; }
    Vec3 groundPoint() const { return groundPoint_; }
    Vec3 groundNormal() const { return groundNormal_; }
    // Suspension load in newtons.
    float suspensionForce() const { return suspensionForce_; }
    // True while a physics vehicle drives this wheel (it sits under a moving rigid body).
    bool simulated() const { return simulated_; }

    unsigned needs() const override { return 0; }

private:
    friend class PhysicsWorldImpl;
    Vec3 position_{0};
    Quat rotation_{1, 0, 0, 0};
    Vec3 groundPoint_{0};
    Vec3 groundNormal_{0, 1, 0};
    float rpm_ = 0;
    float suspensionForce_ = 0;
    bool grounded_ = false;
    bool simulated_ = false;
};

} // namespace sc
