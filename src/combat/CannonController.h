#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;
class SoundFX;

// A cannon that turns toward a fixed point and, while `fire` is set, shoots on a fixed period
// with the sound board's cannon shot. Its turret is its first child, the muzzle the turret's.
class CannonController : public Behaviour {
public:
    TemplateRef Bullet;
    Ref<GameObject> turret, bulletSpawnPoint;
    Vec3 target{0.0f};
    bool fire = false;
    float turretRotSpeed = 0.5f;
    float shootRate = 2;
    float elapsedTime = 0;
    Ref<SoundFX> soundFx;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
