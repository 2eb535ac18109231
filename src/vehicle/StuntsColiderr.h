#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// A stunt volume: whatever enters it starts a slow-motion shot. The follow camera takes over,
// aimed at the `stuntcam` marker, and the game runs at a tenth of its speed for 2 seconds of
// game time (20 s of real time); then full speed and the kit camera come back and the volume
// switches itself off, so it plays once. A resume from a pause ends the shot at once.
class StuntsColiderr : public Behaviour {
public:
    Ref<GameObject> stuntcam;

    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return 0; }

    Routine displayfirstcam();

private:
    bool shotRunning_ = false;
};

} // namespace sc
