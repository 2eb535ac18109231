#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class MoveTowards;

// The aiming ray: every frame it looks along its own forward and decides whether the next shot
// is a slow-motion shot (an "opponent" at a fifth of its health or less, a "gangester" at half
// or less); during a slow-motion shot it halts the enemy in its sights.
class SlowMotionMissile : public Behaviour {
public:
    Ref<GameObject> zoomCamera;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    int lastLogged_ = -1;
    std::vector<Ref<MoveTowards>> halted_;
};

} // namespace sc
