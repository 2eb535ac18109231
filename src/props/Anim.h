#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Plays its object's default animation when an event calls play().
class Anim : public Behaviour {
public:
    void play();
    unsigned needs() const override { return 0; }
};

} // namespace sc
