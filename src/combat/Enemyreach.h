#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// A trigger that, the first time something enters it, sends an enemy on a waypoint path along
// a second path, looping, at speed 10.
class Enemyreach : public Behaviour {
public:
    Ref<GameObject> enemy, enemyp2;

    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
