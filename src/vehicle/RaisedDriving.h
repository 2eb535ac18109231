#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class VehicleController;

// Makes the elevating car drive with more care the higher its body stands: between the body's
// rest height and `raisedHeight` above it, the speed cap, the engine's torque and the steering
// lock of the car's vehicle controller blend from the controller's own (lowered) settings to
// the raised ones below. High on its legs the car is slower and steers less, so it stays on its
// wheels; lowered it drives as set up.
class RaisedDriving : public Behaviour {
public:
    // The car body that rises (ElevatorScript_GGegone's LerpScript).
    Ref<GameObject> body;
    float raisedHeight = 1.4f;
    float raisedSpeedKmh = 45;
    float raisedMotorTorque = 1800;
    float raisedSteerAngle = 20;
    float raisedHighSpeedSteerAngle = 6;

    // 0 lowered .. 1 fully raised, as last applied.
    float raised() const { return raised_; }

    void onStart() override;
    void onFixedUpdate() override;
    unsigned needs() const override { return NeedsFixedUpdate; }

private:
    GameObject* bodyNow();

    VehicleController* controller_ = nullptr;
    // The body as last looked up through its reference, with that reference's life token and
    // the scene's count of destructions then.
    GameObject* body_ = nullptr;
    std::uint64_t bodyAt_ = ~std::uint64_t(0);
    std::weak_ptr<const bool> bodyToken_;
    float restHeight_ = 0;
    float speed_ = 0, torque_ = 0, steer_ = 0, highSpeedSteer_ = 0;
    float raised_ = 0;
    float written_ = 0; // the forward cap as this last wrote it
};

} // namespace sc
