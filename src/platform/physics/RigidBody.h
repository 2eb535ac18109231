#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sc {

class PhysicsSystem;

// Puts its object under the physics: gravity, forces and contacts move it, and it writes its
// placement back to the object after every physics step. Its shape is made of the colliders on
// its object and on child objects that have no body of their own.
//
// Placing the object by hand moves the body there at the next step (a teleport, velocity
// kept). A kinematic body is not moved by the physics; moving its object (best with
// movePosition/moveRotation, which give it a velocity) pushes dynamic bodies aside.
//
// Units: kg, metres, seconds; angular velocity in degrees per second.
class RigidBody : public Component {
public:
    // Position freezes are along world axes, rotation freezes about world axes.
    enum class Constraints : unsigned {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = 14,
        FreezeRotation = 112,
        FreezeAll = 126,
    };
    enum class Interpolation { None, Interpolate, Extrapolate };
    enum class ForceMode {
        Force,          // N, over the next step
        Acceleration,   // m/s², over the next step, whatever the mass
        Impulse,        // N·s, at once
        VelocityChange, // m/s, at once, whatever the mass
    };

    float mass = 1;
    float drag = 0;           // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Constraints constraints = Constraints::None;
    // Kept for scenes; the headless physics writes stepped placements without smoothing.
    Interpolation interpolation = Interpolation::None;

    ~RigidBody() override;

    bool has(Constraints c) const { return (static_cast<unsigned>(constraints) & static_cast<unsigned>(c)) == static_cast<unsigned>(c) && c != Constraints::None; }
    void freeze(Constraints c) { constraints = static_cast<Constraints>(static_cast<unsigned>(constraints) | static_cast<unsigned>(c)); }

    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 degPerSecond);
    // The velocity of a world point carried by the body.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    // The centre of mass in the object's own frame. By default it is worked out from the
    // colliders (by volume); setting it fixes it until resetCenterOfMass.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass() { automaticCenterOfMass_ = true; }
    bool automaticCenterOfMass() const { return automaticCenterOfMass_; }
    Vec3 worldCenterOfMass() const;
    // The setting as scene files and copies carry it: fixed at a point, or worked out.
    struct CenterOfMassSetting {
        Vec3 local{0};
        bool automatic = true;
    };
    CenterOfMassSetting centerOfMassSetting() const { return {centerOfMass_, automaticCenterOfMass_}; }
    void setCenterOfMassSetting(CenterOfMassSetting s) {
        centerOfMass_ = s.local;
        automaticCenterOfMass_ = s.automatic;
    }
    // Principal moments of inertia (kg·m²) about the centre of mass, as the physics uses them.
    Vec3 inertiaTensor() const { return inertia_; }

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    // Moves the object there now; a kinematic body gets the velocity that takes it there in one
    // step, so what it pushes is carried along.
    void movePosition(const Vec3& worldPosition);
    void moveRotation(const Quat& worldRotation);

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    friend class PhysicsWorldImpl;
    friend class PhysicsSystem;

    // What every step reads or writes comes first, next to the settings above, so that a step
    // touches few cache lines of each body; the forces, seldom pending, come last.
    PhysicsSystem* physics_ = nullptr;
    void* rec_ = nullptr; // the physics' own record of it while it is in the world
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0}; // degrees per second
    bool velocityDirty_ = false;
    bool angularVelocityDirty_ = false;
    bool forcesPending_ = false;
    bool smoothMove_ = false;
    bool automaticCenterOfMass_ = true;
    Vec3 centerOfMass_{0};
    Vec3 inertia_{1.0f / 6, 1.0f / 6, 1.0f / 6};
    // Accumulated until the next step: [Force, Acceleration, Impulse, VelocityChange].
    Vec3 force_[4] = {Vec3(0), Vec3(0), Vec3(0), Vec3(0)};
    Vec3 torque_[4] = {Vec3(0), Vec3(0), Vec3(0), Vec3(0)};
};

inline RigidBody::Constraints operator|(RigidBody::Constraints a, RigidBody::Constraints b) {
    return static_cast<RigidBody::Constraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

} // namespace sc
