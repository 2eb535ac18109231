#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Low fuel: 80 s of game time after it starts, the car on this object may go no faster than 4
// either way, two petrol checkpoints appear and `AddBtn` blinks every second. `showAdd` (bound
// to a button) lifts the forward cap to 20. A police car (tag "police") that meets the car in
// a trigger contact stops for good.
class SpeedLow : public Behaviour {
public:
    Ref<GameObject> CheckPoint_1Petrol, CheckPoint_2Petrol;
    Ref<GameObject> AddBtn;

    static constexpr double kFuelTime = 80;
    static constexpr double kBlink = 1;
    static constexpr float kLowCap = 4;
    static constexpr float kRefilledCap = 20;

    void showAdd();

    Routine SlowDown();
    Routine blinkPetrolFast();
    Routine blinkPetrolFastS();

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
