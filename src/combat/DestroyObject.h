#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Removes its object `lifeTime` seconds of game time after it starts: for spent effects.
class DestroyObject : public Behaviour {
public:
    float lifeTime = 1;

    void onStart() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
