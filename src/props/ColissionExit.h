#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// Logs when its object starts and stops touching another.
class ColissionExit : public Behaviour {
public:
    void onCollisionEnter(const Collision& c) override;
    void onCollisionExit(const Collision& c) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
