#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;
class PanelsHandler_GGegone;
class RigidBody;
class SoundSource;
class UiImage;

// Keeps the player car's health: projectiles ("Missile", "Bullet") cost health, at zero the car
// burns and the level fails 2 s later. Every collision sets the car upright; the water fails
// the level at once; dollar notes add to the stored "Dolar"; the health dialog sells health
// back for cash.
class HurdleDetection : public Behaviour {
public:
    float health = 100;
    float maxHealth = 100;
    Ref<UiImage> healthBar;
    ClipRef crashS;
    float theDamage = 5;

    void Hit(float damage);
    void ResetPhysics();
    // Lifts a stuck car 3 units straight up.
    void OnRefreshBtn();
    void _25Health() { buyHealth(70, 25); }
    void _50Health() { buyHealth(100, 50); }
    void _75Health() { buyHealth(150, 75); }
    void _1Health() { buyHealth(200, 100); }

    Routine ResetDelay(float seconds);
    Routine GameFinish(float seconds);

    void onStart() override;
    void onCollisionEnter(const Collision& c) override;
    unsigned needs() const override { return 0; }

private:
    void buyHealth(int price, float amount);
    void setBar(float fill);
    void playCrash();
    PanelsHandler_GGegone* panels() const;
};

} // namespace sc
