#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// The helicopter: flies its route until the player comes within `lookAtRange` or it has been
// hurt, then hovers, turns toward the player and opens fire with the gun under its first child.
class HeliEnemyAI : public Behaviour {
public:
    Ref<GameObject> target;
    float lookAtRange = 20;
    float chaseRange = 10;
    float attackRange = 7;
    float moveSpeed = 0;
    float nextAttack = 0;
    float attackRate = 5;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void turnToPlayer();
    void attack();
    void setRoute(bool on);
};

} // namespace sc
