#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// A fire that flares up whenever something touches it.
class Fires : public Behaviour {
public:
    Ref<GameObject> Explosion;
    ClipRef ExplosionClip;

    void onCollisionEnter(const Collision& c) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
