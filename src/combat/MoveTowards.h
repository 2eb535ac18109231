#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Moves an enemy, or a scripted car or man, along a chain of waypoints (the children of
// `MovingPoints`, in order) and acts at the end of the chain by the object's tag: an
// "opponent" stops and shows its guns, a scripted man leaves, the scripted car ends the scene,
// a living "gangester" stops and shoots. The scripted car waits until every man it carries has
// got off.
class MoveTowards : public Behaviour {
public:
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targertArray;
    Ref<GameObject> MovingPoints;
    float moveSpeed = 5;
    float damping = 6;
    float gravity = 6;
    int pointCount = 0;
    float distance = 0;
    bool isMove = false;
    std::vector<Ref<GameObject>> AnimatedGangesters;
    int maxGangesterRide = 0;
    Ref<GameObject> Explosion;
    int unActiveChildObjects = 0;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void endOfChain();
    int loggedPoint_ = -1;
};

} // namespace sc
