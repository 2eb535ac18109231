#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace sc {

// One cell of the path-finding grid. Plain data: the grid owns its nodes and the search writes
// its bookkeeping into them.
struct Node {
    float nodeTotalCost = 1;
    float estimatedCost = 0;
    bool isObstacle = false;
    Node* parent = nullptr;
    Vec3 position{0};

    // Where the node sits in its grid (row-major index); -1 for a node outside any grid.
    int index = -1;
    // The search that last touched this node; a node of an older search reads as untouched, so
    // every search starts from clean state without a pass over the whole grid.
    std::uint32_t searchId = 0;
    int heapSlot = -1; // place in the open list, -1 when not in it
    bool closed = false;

    Node() = default;
    explicit Node(Vec3 p) : position(p) {}

    // Lower estimated cost first; equal costs compare as equal.
    bool operator<(const Node& other) const { return estimatedCost < other.estimatedCost; }
};

} // namespace sc
