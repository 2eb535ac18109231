#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// The start-up scene's first step: stores the build's identifier and addresses for the menus'
// store links, then moves on to the next scene of the build (the main menu).
class GameStartScript : public Behaviour {
public:
    void onStart() override;

private:
    Routine moveOn();
};

} // namespace sc
