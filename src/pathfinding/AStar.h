#pragma once
#include <vector>

#include "pathfinding/Node.h"
#include "pathfinding/PriorityQueue.h"

namespace sc {

class GridManager;
class Log;

// A* over a GridManager's nodes, with the straight-line distance as the estimate.
//
// Unlike a plain textbook transcription, a node's cost and parent change only when a cheaper way
// to it is found, and every search starts from clean node state, so a search never depends on
// the one before it and its path walk cannot loop.
class AStar {
public:
    // The last search's queues.
    static inline PriorityQueue openList;
    static inline std::vector<Node*> closedList;

    // Start first, goal last; empty (and "Goal Not Found" logged) when there is no way.
    static std::vector<Node*> FindPath(GridManager& grid, Node* start, Node* goal);
    // The same over the scene's one grid (GridManager::instance).
    static std::vector<Node*> FindPath(Node* start, Node* goal);
    // Writes the path into `path` (cleared first), reusing its storage; false when there is none.
    static bool FindPath(GridManager& grid, Node* start, Node* goal, std::vector<Node*>& path);
    static float EstimateCost(const Node& a, const Node& b);
    // Follows the parents back from `node`; at most `limit` steps, so a broken chain ends.
    static std::vector<Node*> CalculatePath(Node* node, int limit = 1 << 24);
    static bool CalculatePath(Node* node, int limit, std::vector<Node*>& path);

private:
    static inline std::uint32_t search_ = 0;
};

} // namespace sc
