#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// An enemy elevating car. It moves nothing itself: volumes along its path start the rise
// ("EnableEnemyElevator") and the sit-down ("DisableEnemyElevator"), and it switches its path
// follower and the movers on its parts on and off at fixed game times.
//
//   start   1 s     path follower and tyre spinners on;  120 s  the car is switched off
//   rise    0       car stands, body rising
//           1.5 s   body stops, legs and tyres extend, car drives on
//           1.75 s  legs and tyres stop;  2 s  the rise volume is switched off
//   sit     0       body coming down (the car keeps driving)
//           1.5 s   body stops, legs and tyres retract;  1.64 s  they stop
class EnableEnemyElevator_ggegone : public Behaviour {
public:
    Ref<GameObject> car;
    Ref<GameObject> Body;
    Ref<GameObject> EnemyLeftTyre, EnemyRightTyre;
    Ref<GameObject> CylinderLeftRear, CylinderLeftFront, CylinderRightFront, CylinderRightRear;
    Ref<GameObject> deLeftTyre, deRightTyre;
    Ref<GameObject> eneableEnemyElevator;
    std::vector<Ref<GameObject>> tyres;
    bool isElevated = false;
    bool isDisableElevated = false;

    Routine hideEnemyCar();
    Routine enableEnemyCharter();
    Routine enableEnemytyre();
    Routine hideEnemyEnavleEevaor();
    Routine disableEnemyElevator();
    Routine disableEnemyLeftElevator();
    Routine sitDownEnemyCar();
    Routine deElevateEnemyLeftTyres();

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return 0; }

private:
    void extenders(bool on);
    void retractors(bool on);
};

} // namespace sc
