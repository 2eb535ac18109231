#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class EnemyController;
class GameObject;

// An enemy's gun, three levels below the enemy's root: while the enemy lives and the player is
// within `distance`, it turns its fire point to the player and fires once per `attackRate`.
// Its bullets are the enemy's: they hurt the player, never the enemies or the player's gun.
class EnemyConterShooting : public Behaviour {
public:
    Ref<GameObject> player;
    float distance = 30;
    float speed = 0;
    Ref<GameObject> EnemyFirePoint;
    ClipRef FireAudio;
    TemplateRef bulletPrefab;
    float nextAttack = 0;
    float attackRate = 5;
    bool shotRestFlg = false;

    void onStart() override;
    void onFixedUpdate() override;
    unsigned needs() const override { return NeedsFixedUpdate; }

private:
    void Fire();
    Ref<EnemyController> owner_;
};

} // namespace sc
