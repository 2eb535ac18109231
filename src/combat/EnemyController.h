#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;
class UiImage;

// An enemy's health, kept as the fill of its health bar: the player's missiles take
// `MissileDamage`, bullets `BulletDamage`. At zero the enemy dies with its kill sequence (a
// short slow motion through its own action camera, its effects) and pays 100 cash, once.
class EnemyController : public Behaviour {
public:
    Ref<UiImage> EnemyHealthBar;
    Ref<GameObject> _50points;
    float MissileDamage = 0.5f;
    float BulletDamage = 0.3f;
    bool isDead = false;
    ClipRef deathSound;
    TemplateRef hiteffect;

    // The health left, 0 to 1: the bar's fill, or 1 without a bar.
    float health() const;

    void onStart() override;
    void onCollisionEnter(const Collision& c) override;
    unsigned needs() const override { return 0; }

private:
    void die();
    float fill_ = 1; // the health when the scene gives no bar
};

} // namespace sc
