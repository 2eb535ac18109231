#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class UiText;

// The bump tally of a parking attempt, on the car being parked: each new parked car (tag
// "parkingCar") that meets its trigger volume counts once and sets off an explosion; the fourth
// freezes the car, fixes the camera and fails the attempt 3.5 s later. The tally itself is
// process-wide (SharedFields::HitParkingCar_ggegone), cleared by the parking spots, Restart and
// each new level.
class HitParkingCar_ggegone : public Behaviour {
public:
    Ref<GameObject> MainCamera;
    Ref<GameObject> firstAndSecondExp, LastExp;
    Ref<GameObject> targetFixedPositionss;
    Ref<UiText> HitText;

    static constexpr int kLastBump = 4;
    static constexpr double kFailDelay = 3.5;

    Routine showMissionFailed();

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
