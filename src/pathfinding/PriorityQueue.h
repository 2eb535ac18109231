#pragma once
#include <vector>

#include "pathfinding/Node.h"

namespace sc {

// The search's open list: a binary min-heap on the estimated cost. Ties go to the node with the
// lower grid index, so a query always expands nodes in the same order and returns the same path.
// Each node knows its slot, which makes Contains O(1) and Remove and cost updates O(log n).
class PriorityQueue {
public:
    int Length() const { return static_cast<int>(heap_.size()); }
    bool Contains(const Node* node) const;
    // The lowest-cost node, or nullptr when empty.
    Node* First() const { return heap_.empty() ? nullptr : heap_.front(); }
    void Push(Node* node);
    void Remove(Node* node);
    // Restores the order after `node`'s estimated cost went down.
    void Decreased(Node* node);
    void Clear();
    const std::vector<Node*>& nodes() const { return heap_; }

private:
    static bool before(const Node* a, const Node* b);
    void siftUp(int slot);
    void siftDown(int slot);
    void place(Node* node, int slot);

    std::vector<Node*> heap_;
};

} // namespace sc
