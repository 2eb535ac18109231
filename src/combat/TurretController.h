#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// A battery of launch points fired in turn while the primary pointer button is held, one
// rocket per `delay`; after the last point it starts again at the first.
class TurretController : public Behaviour {
public:
    TemplateRef rocket;
    std::vector<Ref<GameObject>> rocketSpawn;
    float rocketSpeed = 0;
    float delay = 1;
    float nextFire = 0;
    int rocketIndex = 0;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void shoot();
};

} // namespace sc
