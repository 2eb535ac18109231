#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/OpBinding.h"
#include "platform/core/Ref.h"

namespace sc {

// Calls operations bound in the scene when an object with the given tag enters its trigger
// volume: how a banner pulses or a door animates as the player passes, without code per prop.
class TriggerEvent : public Behaviour {
public:
    std::string triggerTag = "Player";
    std::vector<OpBinding> onEnter;
    int entered = 0;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    unsigned needs() const override { return 0; }

private:
    // A car is several colliders on one body: the bindings run when the first of them enters.
    std::vector<std::pair<Ref<GameObject>, int>> inside_;
};

} // namespace sc
