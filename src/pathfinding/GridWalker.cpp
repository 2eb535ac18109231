/*
 * Moves an object along a searched path towards its current goal. The repath routine refreshes the
 * path at intervals, and onUpdate takes one step per frame along it, turning the object the way it
 * moves. Both share path_, step_ and hasPath; without a path the object stands still until a later
 * search succeeds.
 */
#include "pathfinding/GridWalker.h"

#include <cmath>

#include "pathfinding/AStar.h"
#include "pathfinding/GridManager.h"
#include "platform/core/Engine.h"

namespace sc {

void GridWalker::onStart() {
    path_.reserve(256);
    startRoutine(repath());
}

GameObject* GridWalker::goalObject() const {
    // A set target wins over the waypoints. The modulo keeps the index inside the list even if the
    // list has shrunk.
    if (target) return target.get();
    if (waypoints.empty()) return nullptr;
    const auto& w = waypoints[static_cast<size_t>(currentWaypoint) % waypoints.size()];
    return w.get();
}

void GridWalker::searchNow() {
    // Cleared first, so each early return below leaves the walker without a path.
    hasPath = false;
    step_ = 0;
    GameObject* goal = goalObject();
    GridManager* grid = GridManager::Instance(engine());
    if (!goal || !grid || !grid->nodesReady) return;
    const auto from = grid->FindGridLocation(object().position());
    const auto to = grid->FindGridLocation(goal->position());
    if (!from || !to) return;
    Node* a = &grid->nodes[static_cast<size_t>(from->first)][static_cast<size_t>(from->second)];
    Node* b = &grid->nodes[static_cast<size_t>(to->first)][static_cast<size_t>(to->second)];
    hasPath = AStar::FindPath(*grid, a, b, path_);
    if (hasPath && path_.size() > 1) step_ = 1; // the first node is where we stand
}

Routine GridWalker::repath() {
    for (;;) {
        searchNow();
        // An interval of zero or less becomes one second, so the endless loop waits between
        // searches.
        co_await waitSeconds(repathInterval > 0 ? repathInterval : 1);
    }
}

void GridWalker::onUpdate() {
    GameObject* goal = goalObject();
    if (!goal) return;
    Vec3 here = object().position();
    // Past the last node, head for the goal itself; otherwise for the next node of the path.
    Vec3 aim = (hasPath && step_ < path_.size()) ? path_[step_]->position : goal->position();
    if (!hasPath) return;
    // Keeping the object's own height makes the movement purely horizontal.
    aim.y = here.y;
    Vec3 to = aim - here;
    const float left = std::sqrt(to.x * to.x + to.z * to.z);
    const float move = speed * deltaTime();
    // Snapping when the rest fits in one step prevents overshooting, and the small floor keeps the
    // division below away from zero. Speed 2 and a 0.1 s frame snap within 0.2.
    if (left <= std::max(move, 1e-4f)) {
        object().setPosition(aim);
        if (step_ < path_.size()) {
            ++step_;
        } else if (!target && !waypoints.empty() && glm::distance(here, goal->position()) < reachDistance + move) {
            currentWaypoint = (currentWaypoint + 1) % static_cast<int>(waypoints.size());
            searchNow();
        }
        return;
    }
    to /= left;
    object().setPosition(here + to * move);
    // Heading along +z gives 0 degrees and along +x gives 90.
    object().setEulerAngles(Vec3(0, glm::degrees(std::atan2(to.x, to.z)), 0));
}

} // namespace sc
