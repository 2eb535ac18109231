#pragma once
#include <vector>

#include "pathfinding/Node.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GridManager;

// Walks its object over the scene's grid to `target`, or in turn to each of `waypoints`, going
// round the cells that obstacles block. The path is searched again every `repathInterval`
// seconds, so a moving target is followed.
class GridWalker : public Behaviour {
public:
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> waypoints;
    float speed = 2;            // metres per second
    float repathInterval = 1;   // seconds of game time
    float reachDistance = 0.5f; // a waypoint this close counts as reached
    int currentWaypoint = 0;
    bool hasPath = false;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

    Routine repath();

private:
    GameObject* goalObject() const;
    void searchNow();

    std::vector<Node*> path_;
    size_t step_ = 0;
};

} // namespace sc
