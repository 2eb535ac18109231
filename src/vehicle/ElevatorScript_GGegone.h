#pragma once
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// The elevating car's raise and lower commands. It moves nothing itself: it switches the movers
// on the body and the wheel parts on and off at fixed game times, shows and hides the four
// legs, makes their colliders solid or pass-through, and swaps the raise and lower buttons so
// that a command can only be given once the previous motion is over.
//
//   raise  0 s     legs shown, body rising, StandUp hidden
//          1.4 s   body stops, wheels spread, legs solid
//          1.95 s  wheels stop
//          3.0 s   SitDown shown
//   lower  0 s     legs pass-through, body coming down, SitDown hidden
//          1.4 s   body stops, wheels draw in
//          1.95 s  wheels stop, legs hidden
//          3.0 s   StandUp shown
//
// A command given in the wrong state (a key held over a hidden button, a second press) is
// ignored, so motions never overlap and the car keeps its shape. When the car is switched off
// in the middle of a motion, the motion is completed at once, so the car and the shared HUD
// buttons are never left half-way.
class ElevatorScript_GGegone : public Behaviour {
public:
    Ref<GameObject> LerpScript;
    Ref<GameObject> RightTyres, LeftTyre;
    Ref<GameObject> Right_Front, Right_Rear, WheelFR, WheelRR;
    Ref<GameObject> Left_Front, Left_Rear, WheelFL, WheelRL;
    Ref<GameObject> CylinderLeftFront, CylinderLeftRear, CylinderRightFront, CylinderRightRear;
    Ref<GameObject> StandUp, SitDown;

    void bodyUp();
    void sitDown();

    // Standing still in one shape (no motion under way): the raise or the lower command is the
    // one that can be given now.
    bool isLowered() const { return motion_ == Motion::Lowered; }
    bool isRaised() const { return motion_ == Motion::Raised; }

    Routine disableLeftTyre();
    Routine disableLerp();
    Routine showeSitDownButton();
    Routine sitDownTyres();
    Routine disableSitownTyers();
    Routine sitDownCarBody();
    Routine showStandUpButton();

    void onStart() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    enum class Motion { Lowered, Rising, Raised, Lowering };

    void setUp();
    void reportMissingParts() const;
    void showLegs(bool shown);
    void legsSolid(bool solid);
    void raiseWheelMovers(bool on);
    void lowerWheelMovers(bool on);
    void completeMotion();

    std::array<const Ref<GameObject>*, 4> legs() const;

    Motion motion_ = Motion::Lowered;
    double pressedAt_ = 0;
    bool setUp_ = false;
};

} // namespace sc
