#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class RigidBody;
class SoundSource;
class WheelCollider;

enum class CarType { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };

// The engine sound for a speed (whole km/h) and throttle: the pitch climbs within each gear
// band and drops back at 45, 85 and 115 km/h; coasting above 30 km/h lets it sink.
struct EngineNote {
    float pitch = 1.4f;
    float volume = 0.8f;
};
EngineNote engineNote(float pitch, float speedKmh, float vertical, float dt);

// A keyboard- or pad-driven car on four physics wheels ("Horizontal", "Vertical", Space for the
// hand brake), with brake lights and a gear-changing engine sound. Drives no vehicle kit.
class CarControllerFree : public Behaviour {
public:
    Ref<WheelCollider> Wheel_Collider_Front_Left, Wheel_Collider_Front_Right, Wheel_Collider_Rear_Left,
        Wheel_Collider_Rear_Right;
    Ref<GameObject> Wheel_Mesh_Front_Left, Wheel_Mesh_Front_Right, Wheel_Mesh_Rear_Left, Wheel_Mesh_Rear_Right;
    float maxMotorTorque = 0;
    float maxSteeringAngle = 20;
    float maxSpeed = 0;
    float brakePower = 0;
    Ref<GameObject> CenterOfMass;
    CarType carType = CarType::FourWheelDrive;
    float carSpeed = 0;
    float carSpeedConverted = 0;
    float motorTorque = 0, tireAngle = 0;
    float vertical = 0, horizontal = 0;
    bool hBrake = false;
    Ref<SoundSource> engineAudioSource;
    float engineAudioPitch = 1.4f;
    Ref<GameObject> brakeLightLeft, brakeLightRight;
    Color brakeColor{180 / 255.0f, 0, 10 / 255.0f, 0};

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void brakeLights(const Color& glow);
    Ref<RigidBody> body_;
};

} // namespace sc
