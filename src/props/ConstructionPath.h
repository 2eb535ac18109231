#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace sc {

// A fixed path of four points around its object, for movers that ask for them by index.
class ConstructionPath : public Behaviour {
public:
    std::vector<Vec3> waypoints = std::vector<Vec3>(4, Vec3(0));
    std::vector<Vec3> adjWaypoints = std::vector<Vec3>(4, Vec3(0));
    float Radius = 0.5f;
    bool bDebug = true;

    int Length() const { return static_cast<int>(adjWaypoints.size()); }
    // The point at `index`; an index outside the path gives the object's own position.
    Vec3 GetPoint(int index) const;
    void onStart() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
