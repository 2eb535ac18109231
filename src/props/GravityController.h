#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// A marker for scenes; it holds nothing.
class GravityController : public Behaviour {
public:
    unsigned needs() const override { return 0; }
};

} // namespace sc
