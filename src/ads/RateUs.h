#pragma once
#include "platform/core/Behaviour.h"

namespace sc {

// A rate button: opens the game's own page in the store.
class RateUs : public Behaviour {
public:
    void FeedBack();

    void onStart() override;
};

} // namespace sc
