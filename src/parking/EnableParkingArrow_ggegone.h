#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// The guide arrow: shuttles `childTransform` between where it starts and `transformB`, turning
// 0.1 short of either end, at `sspeed` a second.
class EnableParkingArrow_ggegone : public Behaviour {
public:
    Vec3 posA{0}, posB{0}, nextPos{0};
    float sspeed = 1;
    Ref<GameObject> childTransform, transformB;

    static constexpr float kTurn = 0.1f;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
