#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;
class RigidBody;
class SoundSource;
class WaterSurface;

// Floats and drives a boat while it is inside a WaterSurface volume: buoyancy at a point that
// moves towards the low side and with the waves, thrust and rudder at the bottom of the stern
// (only while that is under water), drag per own axis, and an engine note that follows the
// throttle. Reads the "Vertical" and "Horizontal" axes.
class BoatController : public Behaviour {
public:
    bool canControl = true;
    ClipRef engineSound;
    Ref<GameObject> engineSpume;
    float mass = 3000;
    float motorForce = 10000;
    std::int32_t rudderSensivity = 45;
    float angularDrag = 0.8f;
    float cogY = -0.5f;
    std::int32_t volume = 9000;
    Vec3 size{3, 3, 6};
    Vec3 drag{6, 4, 0.2f};
    float rpmPitch = 0;
    Ref<WaterSurface> waterSurface;

    void onStart() override;
    void onFixedUpdate() override;
    void onTriggerEnter(Collider& other) override { noteWater(other); }
    void onTriggerStay(Collider& other) override { noteWater(other); }
    unsigned needs() const override { return NeedsFixedUpdate; }

private:
    void noteWater(Collider& other);
    Ref<RigidBody> body_;
    Ref<SoundSource> sound_;
};

} // namespace sc
