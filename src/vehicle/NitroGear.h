#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class PlayerControl;

// The nitro of a level, placed in that level's group: while the group is live the car's nitro
// control works and its button and count are on the HUD; both go again when it is switched off,
// so a car shared with a level without nitro has none there.
class NitroGear : public Behaviour {
public:
    Ref<PlayerControl> control;
    std::vector<Ref<GameObject>> objects;

    void onEnable() override { show(true); }
    void onDisable() override { show(false); }
    unsigned needs() const override { return 0; }

private:
    void show(bool on);
};

} // namespace sc
