#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class EnemyController;
class GameObject;
class SoundFX;

// A cannon that turns toward a fixed point and, while `fire` is set, shoots on a fixed period
// with the sound board's cannon shot. Its turret is its first child, the muzzle the turret's.
// It turns in the upright plane of what it is mounted on (its parent), so a mount's heading
// points it down any road; unmounted, that plane is the world's x-y plane. An EnemyController
// on it or above it silences it once dead.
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

private:
    void Turn(float dt);
    Ref<EnemyController> owner_;
};

} // namespace sc
