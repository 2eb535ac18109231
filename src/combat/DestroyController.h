#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// On every bullet and missile: it lives at most 5 s, re-arms the player's gun when it is gone,
// shows an explosion on what it hits and, during a slow-motion shot, hands the view to the hit
// enemy's kill camera or ends the slow motion.
class DestroyController : public Behaviour {
public:
    TemplateRef Expolision, BigExplosion;
    // False on the enemies' bullets: they neither hold nor re-arm the player's gun.
    bool playerShot = true;

    Routine SelfDestruct(float seconds);

    void onStart() override;
    void onCollisionEnter(const Collision& c) override;
    // The hit itself, also handed over by a target that a hit switches off (a kill hides the
    // enemy's collider, and the physics then tells the projectile nothing).
    void Strike(GameObject* other, const Vec3& at);
    unsigned needs() const override { return 0; }

private:
    void endSlowMotionNow();
    bool done_ = false;
};

} // namespace sc
