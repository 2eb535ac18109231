/*
 * Keeps the open nodes in an array-backed heap, where slot s has its children at 2s + 1 and 2s +
 * 2. Every move goes through place or updates heapSlot beside it, so a queued node's slot matches
 * its position in the array.
 */
#include "pathfinding/PriorityQueue.h"

namespace sc {

bool PriorityQueue::before(const Node* a, const Node* b) {
    if (a->estimatedCost != b->estimatedCost) return a->estimatedCost < b->estimatedCost;
    return a->index < b->index;
}

bool PriorityQueue::Contains(const Node* node) const {
    const int s = node->heapSlot;
    // The slot may be left from a cleared queue, so it is checked against the range before the
    // array is read.
    return s >= 0 && s < Length() && heap_[static_cast<size_t>(s)] == node;
}

void PriorityQueue::place(Node* node, int slot) {
    heap_[static_cast<size_t>(slot)] = node;
    node->heapSlot = slot;
}

void PriorityQueue::Push(Node* node) {
    if (Contains(node)) return;
    heap_.push_back(node);
    node->heapSlot = Length() - 1;
    siftUp(node->heapSlot);
}

void PriorityQueue::Remove(Node* node) {
    if (!Contains(node)) return;
    const int slot = node->heapSlot;
    Node* last = heap_.back();
    heap_.pop_back();
    node->heapSlot = -1;
    // When the node was itself the last entry, popping it has already finished the job.
    if (last == node) return;
    place(last, slot);
    // The moved node comes from another branch, so it may belong lower or higher. At most one of
    // the two sifts moves it, and the second reads its current slot.
    siftDown(slot);
    siftUp(last->heapSlot);
}

void PriorityQueue::Decreased(Node* node) {
    if (Contains(node)) siftUp(node->heapSlot);
}

// The nodes are not touched: they may belong to a grid that is gone. A stale slot is harmless,
// since Contains checks that the slot really holds the node.
void PriorityQueue::Clear() { heap_.clear(); }

void PriorityQueue::siftUp(int slot) {
    Node* node = heap_[static_cast<size_t>(slot)];
    while (slot > 0) {
        const int up = (slot - 1) / 2;
        Node* parent = heap_[static_cast<size_t>(up)];
        if (!before(node, parent)) break;
        place(parent, slot);
        slot = up;
    }
    place(node, slot);
}

void PriorityQueue::siftDown(int slot) {
    Node* node = heap_[static_cast<size_t>(slot)];
    const int n = Length();
    for (;;) {
        int child = 2 * slot + 1;
        if (child >= n) break;
        // The smaller child must rise; lifting the larger one would put it above its smaller
        // sibling.
        if (child + 1 < n && before(heap_[static_cast<size_t>(child + 1)], heap_[static_cast<size_t>(child)])) ++child;
        if (!before(heap_[static_cast<size_t>(child)], node)) break;
        place(heap_[static_cast<size_t>(child)], slot);
        slot = child;
    }
    place(node, slot);
}

} // namespace sc
