#pragma once
#include "road/GateRotator.h"

namespace sc {

// Swings the gate arm up by about 20 degrees.
class PahtakMove : public GateRotator {
public:
    PahtakMove() : GateRotator(-20) {}
    Routine upPahtak() { return swingFor(); }
};

} // namespace sc
