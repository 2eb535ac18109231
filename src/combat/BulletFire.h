#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class Camera;
class GameObject;

// The player's gun on the car's "BulletFirePoint": bullets (Fire1) and missiles (Fire2) at a
// limited rate, one in flight at a time. A shot aimed at a nearly dead enemy becomes a
// slow-motion shot: time almost stops, then the view rides with the projectile until it hits.
// Keys: C fires a bullet, V a missile (Space is the hand brake); read every frame, so a press
// at a slow time scale, when physics steps are rare, is never lost.
class BulletFire : public Behaviour {
public:
    TemplateRef bulletPrefab, missilePrefab;
    Ref<GameObject> secondbullet, thirdbullet;
    ClipRef FireAudio, bulletSound;
    float speed = 0;
    Ref<GameObject> zoomCamera, zoomCamera2, hitReference, MainCamera;
    Ref<Camera> tankActionCamera;
    bool canAttack = false;
    float nextAttack = 0;
    float attackRate = 1;
    TemplateRef firstbullef;

    void Fire1() { fire(true); }
    void Fire2() { fire(false); }
    // The enemy's kill camera a projectile hands over; turned off again when time is normal.
    void AssignActionCamera(Camera* camera);

    Routine FirstView(Ref<GameObject> projectile);
    Routine TimeNormilization(float delay);

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void fire(bool bullet);
    void CheckSlowMotion(GameObject& projectile);
};

} // namespace sc
