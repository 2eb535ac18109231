#pragma once
#include "road/GateRotator.h"

namespace sc {

// Swings the gate arm back down by about 20 degrees.
class ReversePahtak : public GateRotator {
public:
    ReversePahtak() : GateRotator(20) {}
    Routine doPahtak() { return swingFor(); }
};

} // namespace sc
