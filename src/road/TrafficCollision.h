#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"

namespace sc {

class GameObject;
class WaypointMover;

// Watches the road ahead of a traffic car moved by the waypoint mover on its own object: the
// car queues while a "traffic" or "car" collider is within 6 m ahead, and after a crash with
// one it stands for 6 s (or until its sensor sees something else).
class TrafficCollision : public Behaviour {
public:
    RaycastHit hit;
    Vec3 fwd{0, 0, 1};
    std::vector<Ref<GameObject>> tyres;
    float tyrerotationspeed = 0;
    bool once = true; // the car may drive on when its way is clear

    static constexpr float kSensorRange = 6;
    static constexpr float kTyreStepDegrees = 12; // a frame, not a second
    static constexpr double kCrashWait = 6;

    Routine WWait();

    void onStart() override;
    void onUpdate() override;
    void onCollisionEnter(const Collision& c) override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void drive();
    void pause();
    void turnTyres();

    WaypointMover* mover_ = nullptr;
    // A tyre's turn in a step, worked out once rather than for every tyre each frame.
    Quat tyreStep_ = fromEuler(Vec3(kTyreStepDegrees, 0, 0));
    bool waiting_ = false;
};

} // namespace sc
