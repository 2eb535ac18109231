#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// A chasing police car: it picks the player vehicle chosen on the vehicle picker (stored
// "SelectedHorse") from `selectedPlayer` and drives straight at it, facing it.
class PoliceMover : public Behaviour {
public:
    Ref<GameObject> target;
    float speed = 0;
    std::vector<Ref<GameObject>> selectedPlayer;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
