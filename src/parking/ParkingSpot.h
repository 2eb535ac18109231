#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class UiText;

// What the two kinds of parking spot share: clearing the bump tally, freezing the parked car,
// handing control to the next car, the closing camera show and the success dialog.
class ParkingSpot : public Behaviour {
public:
    int selectedPlayer = 0;
    Ref<GameObject> cam11, cam22;
    Ref<UiText> counterBack;

    static constexpr double kFirstShot = 5;
    static constexpr double kSecondShot = 1;
    static constexpr double kShowLength = 10;
    static constexpr float kShotDistance = 10;
    static constexpr float kShotHeight = 5;

    Routine displayfirstcam();
    Routine displaysecondcam();
    Routine success();
    Routine success2();

    unsigned needs() const override { return 0; }

protected:
    void clearTally();
    static void freeze(GameObject& car);
    void handOver();
    // The last car is parked: the follow camera takes over, the car is let go of and no car
    // switch follows.
    void endOfParking();
    void stopTimer();
    // Activates or deactivates `o`; an empty one is skipped and said so.
    void show(const Ref<GameObject>& o, bool on, const char* field);

private:
    void follow(GameObject* target);
};

} // namespace sc
