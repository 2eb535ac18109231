#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TreeChanges.h"
#include "platform/physics/PhysicsStepHook.h"

namespace sc {

class RigidBody;
class WheelCollider;

// Drives a car made of a rigid body (on its own object) and wheel colliders below it, from four
// inputs that control components or game code set: throttle 0..1, brake 0..1, steering -1..1
// and hand brake 0..1, plus the direction the throttle drives in. It never lets the car go
// faster than its forward or reverse speed cap (km/h).
//
// It reads whatever last wrote its inputs: a keyboard or touch control component on the car
// itself, or a shared one elsewhere (a vehicle manager's) whose `target` points here. A disabled
// control component writes nothing, so the inputs keep the last values given (full brake, for
// a car switched off by a manager).
//
// Wheels: `frontWheels` steer; which ones drive is `driveType`. When both lists are empty the
// wheel colliders below the car are used, those ahead of the car's middle as front wheels.
class VehicleController : public Component, public PhysicsStepHook {
public:
    enum class DriveType { FrontWheelDrive, RearWheelDrive, AllWheelDrive };

    // Inputs.
    float throttleInput = 0;
    float brakeInput = 0;
    float steerInput = 0;
    float handbrakeInput = 0;
    bool reverseInput = false; // the throttle drives backwards

    // Settings.
    float maxForwardSpeedKmh = 150;
    float maxReverseSpeedKmh = 35;
    float maxMotorTorque = 2600;  // N·m at full throttle, shared by the driven wheels
    float maxBrakeTorque = 4500;  // N·m at full brake, shared by all wheels
    float handbrakeTorque = 4000; // N·m, shared by the rear wheels
    float engineBrakeTorque = 200; // N·m slowing a car that is neither driven nor braked
    float maxSteerAngle = 32;     // degrees, at a standstill
    float highSpeedSteerAngle = 9; // degrees, at highSpeedSteerKmh and above
    float highSpeedSteerKmh = 120;
    DriveType driveType = DriveType::AllWheelDrive;
    std::vector<Ref<WheelCollider>> frontWheels;
    std::vector<Ref<WheelCollider>> rearWheels;
    float idleRpm = 800;
    float maxRpm = 6500;
    int gearCount = 5;

    ~VehicleController() override;

    // Sets the inputs from one forward/back value (-1..1), the way a driver uses pedals: back
    // brakes while the car rolls forward and reverses once it stands; forward does the opposite.
    void applyDriverInput(float vertical, float steer, float handbrake);

    // Signed speed along the car's forward axis, km/h (negative reversing).
    float speedKmh() const;
    float engineRpm() const { return rpm_; }
    // 1..gearCount forward, -1 reversing, 0 standing.
    int gear() const { return gear_; }
    RigidBody* body() const;
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    bool isGrounded() const;

    // Called by the physics around each step: the wheels get their torques before, and the
    // speed caps are enforced after.
    void prePhysicsStep(float dt) override;
    void postPhysicsStep(float dt) override;

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    void findWheels();

    // What each step reads first, together; the reference lists of the last look come last.
    // The body as last looked up, and the scene's counts of destructions and additions then.
    mutable RigidBody* body_ = nullptr;
    mutable TreeChanges bodyAt_;
    std::uint64_t wheelsCheckedAt_ = ~std::uint64_t(0); // Engine::destructions() when last checked
    float rpm_ = 0;
    int gear_ = 0;
    std::vector<WheelCollider*> wheels_;
    // Per entry of wheels_: whether it is among the front or the rear wheels (kFront, kRear).
    std::vector<unsigned char> roles_;
    std::vector<WheelCollider*> front_, rear_;
    std::vector<Ref<WheelCollider>> found_;
};

} // namespace sc
