#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// The combat kit of a level, placed in that level's group: while the group is live the listed
// objects (the gun on the player's car, the fire buttons) are shown, and they go again when it
// is switched off, so the levels without enemies have no gun.
class CombatGear : public Behaviour {
public:
    std::vector<Ref<GameObject>> objects;

    void onEnable() override { show(true); }
    void onDisable() override { show(false); }
    unsigned needs() const override { return 0; }

private:
    void show(bool on);
};

} // namespace sc
