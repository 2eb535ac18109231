#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class UiText;
class VehicleManager;

// Tells a player whose time ran out how far they got: when its dialog opens, the label reads
// how many metres the car being driven still was from the goal of the level being played (the
// first of `goals` that is active) and how far it had come from its level's start point (the
// level's child named "L…CP1"). Without a live goal the label is left as it is.
class RunProgress : public Behaviour {
public:
    Ref<UiText> label;
    Ref<VehicleManager> manager;
    std::vector<Ref<GameObject>> goals;

    void onEnable() override;
    unsigned needs() const override { return 0; }

    // The sentence for a car `left` metres from the goal after `driven` metres from its start
    // (below 0: no start point known).
    static std::string sentence(float left, float driven);
};

} // namespace sc
