#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// A sink at the end of a path: a car (tag "car") that drives into it is switched off.
class DisableEnemyCar_ggegone : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
