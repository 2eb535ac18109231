#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Queue bookkeeping that scene bindings read.
class QIndex : public Behaviour {
public:
    int qindex = 50;
    int objindex = 0;
    bool inque = false;
    unsigned needs() const override { return 0; }
};

} // namespace sc
