#pragma once
#include <string>

#include "platform/core/Component.h"

namespace sc {

struct Collision;

// Wear of a car from hard knocks: every collision faster than `impactThreshold` (m/s, along the
// contact normal) adds to `damage` (0 whole .. 1 wrecked). While `enableRepairKey` is set,
// `repairKey` going down repairs the car. Sits on the car's body object.
class VehicleDamage : public Component {
public:
    bool enableRepairKey = true;
    std::string repairKey = "R";
    float impactThreshold = 4;
    float damagePerImpact = 0.02f; // per m/s above the threshold

    float damage = 0;
    int impacts = 0;

    void repair();

    void onCollisionEnter(const Collision& c) override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
