#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Wins the level 2 seconds of game time after the last object tagged "Enemy" is gone, once.
class EnemyConnter : public Behaviour {
public:
    bool win = false;

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

    Routine Success(float seconds);

private:
    int lastCount_ = -1;
};

} // namespace sc
