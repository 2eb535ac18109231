#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// The police car's light bar: the red and the blue lamp take turns every 0.12 s of game time
// for as long as the car is active.
class PoliceAlertLight : public Behaviour {
public:
    Ref<GameObject> RedAlertLight, BlueAlertLight;

    static constexpr double kSwap = 0.12;

    Routine redLightOn();
    Routine blueLightOn();

    void onStart() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
