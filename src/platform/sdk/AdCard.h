#pragma once
#include <functional>

#include "platform/core/Behaviour.h"

namespace sc {

// The close button of a full-screen placeholder ad: its click calls `Close`, which tells the
// advertising stand-in that the player closed the ad.
class AdCard : public Behaviour {
public:
    std::function<void()> onClose;

    void Close();
};

} // namespace sc
