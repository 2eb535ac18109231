#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Marks a grid label: `isSelected` while it waits to be placed.
class Selector : public Behaviour {
public:
    bool isSelected = true;
    int index = -1;
    unsigned needs() const override { return 0; }
};

} // namespace sc
