#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// A mission-complete volume: when the part named "ShowTire" enters it, the level is won
// 3 seconds of game time later. Each entry schedules its own success call.
class MissionComplete : public Behaviour {
public:
    // The main camera, which carries the dialog controller; found by its tag when left empty.
    Ref<GameObject> MainCamera;

    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return 0; }

    Routine showMissionComplete();
};

} // namespace sc
