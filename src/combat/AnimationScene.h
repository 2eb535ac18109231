#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Ends the scripted scene: its kill camera takes over when the car arrives, and Play shows the
// loading screen and loads the level chosen before.
class AnimationScene : public Behaviour {
public:
    Ref<GameObject> LoadingScreen, CarReachPoint, Car;

    void Play();

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    bool arrived_ = false;
};

} // namespace sc
