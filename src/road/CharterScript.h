#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ray.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"

namespace sc {

class GameObject;

// Drives its car in straight lines from point to point round the children of `pathsGiven`, and
// back to the first point after the last, so every path is a loop. It waits while the object
// named "pasted__polySurface1" is within 6 m ahead of its sensor. Other behaviours stop the car
// by disabling this and start it again by enabling it; it goes on towards the same point.
class CharterScript : public Behaviour {
public:
    float speed = 0;
    RaycastHit hit;
    Ray ray;
    std::vector<Ref<GameObject>> Targets;
    Ref<GameObject> pathsGiven;
    bool isComplete = false;
    int counter = 0;
    Vec3 frontoffSets{0}; // added in world axes, not turned with the car
    bool isCollideWithPoliceCar = false;
    Ref<GameObject> temp;
    Vec3 rayOrg{0};

    static constexpr float kSensorRange = 6;
    static constexpr float kArrived = 0.1f;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void moveStep();
};

// The same follower under a second name, for scenes that carry both.
class Charter2 : public CharterScript {};

} // namespace sc
