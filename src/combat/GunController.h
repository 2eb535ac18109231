#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;
class Light;
class SoundSource;

// A gun's show while the primary pointer button is held: a shot sound, a muzzle flash and a
// light once per `delay`, the effects kept up for a fraction of it.
class GunController : public Behaviour {
public:
    Ref<SoundSource> audio;
    ClipRef shoot;
    Ref<GameObject> FireParticle;
    Ref<Light> fireLight;
    float delay = 0.1f;
    float fireTime = 0;
    float effectsDisplayTime = 0.2f;

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void Shoot();
};

} // namespace sc
