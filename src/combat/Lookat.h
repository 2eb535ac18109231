#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Keeps its object turned toward the player (a man on foot facing the car he shoots at).
class Lookat : public Behaviour {
public:
    Ref<GameObject> player;

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
