/*
 * Finds the cheapest way between two nodes and returns it as a start-to-goal list. FindPath
 * expands the open node with the lowest estimate, writes costs and parent links into the grid's
 * own nodes, and lets CalculatePath walk those links back from the goal. The queues and the search
 * counter are static, so searches share them and must run one after another.
 */
#include "pathfinding/AStar.h"

#include <algorithm>

#include "pathfinding/GridManager.h"
#include "platform/core/Engine.h"

namespace sc {

namespace {

// A node as this search sees it: costs and links from an earlier search are forgotten.
void touch(Node& n, std::uint32_t search) {
    // The stamp makes the reset happen once per search: the second time a node turns up as a
    // neighbour, its costs are kept.
    if (n.searchId == search) return;
    n.searchId = search;
    n.nodeTotalCost = 1;
    n.estimatedCost = 0;
    n.parent = nullptr;
    n.closed = false;
}

} // namespace

float AStar::EstimateCost(const Node& a, const Node& b) { return glm::distance(a.position, b.position); }

std::vector<Node*> AStar::CalculatePath(Node* node, int limit) {
    std::vector<Node*> path;
    CalculatePath(node, limit, path);
    return path;
}

bool AStar::CalculatePath(Node* node, int limit, std::vector<Node*>& path) {
    path.clear();
    for (; node && limit-- > 0; node = node->parent) path.push_back(node);
    // A node left over here means the limit ran out before a null parent was met.
    if (node) { // the chain did not end: no trustworthy path
        path.clear();
        return false;
    }
    std::reverse(path.begin(), path.end());
    return true;
}

std::vector<Node*> AStar::FindPath(GridManager& grid, Node* start, Node* goal) {
    std::vector<Node*> path;
    FindPath(grid, start, goal, path);
    return path;
}

std::vector<Node*> AStar::FindPath(Node* start, Node* goal) {
    GridManager* grid = GridManager::instance.get();
    if (!grid) return {};
    return FindPath(*grid, start, goal);
}

bool AStar::FindPath(GridManager& grid, Node* start, Node* goal, std::vector<Node*>& path) {
    path.clear();
    openList.Clear();
    closedList.clear();
    if (!start || !goal) return false;
    // Counting starts at 1, so a fresh node with searchId 0 reads as untouched in the first
    // search.
    const std::uint32_t search = ++search_;
    touch(*start, search);
    start->nodeTotalCost = 0;
    start->estimatedCost = EstimateCost(*start, *goal);
    openList.Push(start);

    // Only this thread searches; the list is kept to spare an allocation per expansion.
    static thread_local std::vector<Node*> neighbours;
    // A path holds each cell at most once, so a 10 by 10 grid gives a limit of 101, one more than
    // the longest path.
    const int limit = std::max(1, grid.CellCount()) + 1;
    while (Node* node = openList.First()) {
        if (node == goal || node->position == goal->position) return CalculatePath(node, limit, path);
        neighbours.clear();
        grid.GetNeighbours(*node, neighbours);
        for (Node* next : neighbours) {
            touch(*next, search);
            if (next->closed) continue;
            const float cost = node->nodeTotalCost + EstimateCost(*node, *next);
            const bool queued = openList.Contains(next);
            if (queued && cost >= next->nodeTotalCost) continue;
            // The costs are written before Push or Decreased, because the heap orders by
            // estimatedCost as it stands at that moment.
            next->nodeTotalCost = cost;
            next->parent = node;
            next->estimatedCost = cost + EstimateCost(*next, *goal);
            if (queued)
                openList.Decreased(next);
            else
                openList.Push(next);
        }
        // Remove goes by the node's own slot, since the pushes above may have moved it away from
        // the front.
        openList.Remove(node);
        node->closed = true;
        closedList.push_back(node);
    }
    grid.engine().log().error("Goal Not Found");
    return false;
}

} // namespace sc
