#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// A bomb that blows up one of the four escorted cars ("Sport Coupe", "Car White", "Car blue",
// "Car Light Blue") that touches it, and shows the failure panel 2 s later.
class Boom : public Behaviour {
public:
    Ref<GameObject> Explosion, MissionFailed;
    ClipRef ExplosionClip;

    static bool isEscortedCar(const std::string& name);

    Routine Time1();

    void onCollisionEnter(const Collision& c) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
