#pragma once

#include "platform/core/Behaviour.h"

namespace sc {

// Shows the player's stored stars on its own text label each time its panel opens (the nitro
// offer), so the player sees what the offers can buy.
class StarBalance : public Behaviour {
public:
    void onEnable() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
