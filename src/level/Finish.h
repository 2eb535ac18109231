#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// A finish block: whatever body drives into it is held where it is, and 4 seconds of game time
// later the level is won. Every contact schedules its own success call; the dialog controller
// opens one dialog however many arrive.
class Finish : public Behaviour {
public:
    // Kept for the scene; the block itself does not use it.
    Ref<GameObject> success;

    void onCollisionEnter(const Collision& c) override;
    unsigned needs() const override { return 0; }

    Routine start();
};

} // namespace sc
