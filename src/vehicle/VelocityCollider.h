#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "shell/SharedFields.h"

namespace sc {

// A trigger volume that records the velocity of whatever drives into it, for the drums.
class VelocityCollider : public Behaviour {
public:
    // World units per second, of the last body that entered any VelocityCollider.
    static inline Vec3& currentVelocity = SharedFields::VelocityCollider::currentVelocity;

    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
