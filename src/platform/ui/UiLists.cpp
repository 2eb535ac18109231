/*
 * Turns an unordered set of live UI elements into flat lists in scene order. Adding and removing
 * only touch that set and mark it dirty; the sorting waits until update() is called, so many
 * changes between two updates cost one rebuild. A rebuild collects the objects on the way from
 * each element to its root, finds their places among their siblings, sorts the elements by object,
 * and then walks down from the roots to fill the lists. References into the lists hold their
 * contents only until the next rebuild.
 */
#include "platform/ui/UiLists.h"

#include <algorithm>
#include <functional>

#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScrollbar.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {

// An item that is not in the list gets the list's size, which sorts after every real place.
std::uint32_t indexIn(const std::vector<std::unique_ptr<Component>>& list, const Component* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<std::uint32_t>(i);
    return static_cast<std::uint32_t>(list.size());
}

// std::less gives a total order even for pointers to unrelated objects, where a plain < promises
// none; the sorts and binary searches here need one.
bool before(const GameObject* a, const GameObject* b) { return std::less<const GameObject*>()(a, b); }

} // namespace

// Compares a key with a bare object in both directions, as std::equal_range needs when it looks up
// an object's elements.
struct UiLists::ByObject {
    bool operator()(const Key& k, const GameObject* o) const { return before(&k.item.element->object(), o); }
    bool operator()(const GameObject* o, const Key& k) const { return before(o, &k.item.element->object()); }
};

namespace {

// The kind is found once, when the element is added, so that later readers can switch on it and
// use static_cast instead of repeating the dynamic casts.
UiLists::Kind kindOf(UiElement& e) {
    if (dynamic_cast<UiImage*>(&e)) return UiLists::Kind::Image;
    if (dynamic_cast<UiScrollbar*>(&e)) return UiLists::Kind::Scrollbar;
    if (dynamic_cast<UiButton*>(&e)) return UiLists::Kind::Button;
    if (dynamic_cast<UiText*>(&e)) return UiLists::Kind::Text;
    return UiLists::Kind::Plain;
}

} // namespace

UiLists& UiLists::of(Engine& engine) {
    if (UiLists* lists = engine.service<UiLists>()) return *lists;
    return engine.addService(std::make_unique<UiLists>());
}

std::size_t& UiLists::slotOf(UiElement& e) { return e.listSlot_; }

void UiLists::add(UiElement& e) {
    std::size_t& slot = slotOf(e);
    // An element that already has a slot is in the list, so adding it twice changes nothing.
    if (slot != kNone) return;
    slot = live_.size();
    live_.push_back({&e, kindOf(e)});
    dirty_ = true;
}

// Fills the gap with the last item, so removal takes constant time: taking A out of [A, B, C]
// leaves [C, B], with C's slot now 0. An element that is not in the list is ignored.
void UiLists::remove(UiElement& e) {
    std::size_t& slot = slotOf(e);
    if (slot == kNone || slot >= live_.size() || live_[slot].element != &e) return;
    const Item last = live_.back();
    live_[slot] = last;
    slotOf(*last.element) = slot;
    live_.pop_back();
    // This must follow the slot update above: when the element is itself the last one, that update
    // writes its old slot back.
    slot = kNone;
    dirty_ = true;
}

bool UiLists::update(const Engine& engine) {
    if (!dirty_ && reparentingsSeen_ == engine.reparentings()) return false;
    rebuild(engine);
    return true;
}

// Shared ancestors are pushed once for each element below them; sorting by parent and object
// brings the copies together, so that unique can drop them.
void UiLists::placeNodes(const Engine& engine) {
    nodes_.clear();
    for (const Item& i : live_)
        for (const GameObject* at = &i.element->object(); at; at = at->parent()) nodes_.push_back({at->parent(), at, 0});
    auto byParent = [](const Node& a, const Node& b) {
        return a.parent != b.parent ? before(a.parent, b.parent) : before(a.object, b.object);
    };
    std::sort(nodes_.begin(), nodes_.end(), byParent);
    nodes_.erase(std::unique(nodes_.begin(), nodes_.end(), [](const Node& a, const Node& b) { return a.object == b.object; }),
                 nodes_.end());
    // One pass over the children of each parent places all of them that lead to elements.
    for (auto run = nodes_.begin(); run != nodes_.end();) {
        const GameObject* parent = run->parent;
        const auto end = std::find_if(run, nodes_.end(), [&](const Node& n) { return n.parent != parent; });
        const auto& siblings = parent ? parent->children() : engine.roots();
        // Counts the nodes still to be placed, so the pass stops at the last child that matters
        // and skips the siblings after it.
        std::size_t left = static_cast<std::size_t>(end - run);
        for (std::size_t i = 0; i < siblings.size() && left > 0; ++i) {
            const GameObject* child = siblings[i].get();
            const auto it = std::lower_bound(run, end, child, [](const Node& n, const GameObject* o) { return before(n.object, o); });
            if (it != end && it->object == child) {
                it->index = static_cast<std::uint32_t>(i);
                --left;
            }
        }
        run = end;
    }
}

void UiLists::rebuild(const Engine& engine) {
    dirty_ = false;
    reparentingsSeen_ = engine.reparentings();
    ++rebuilds_;

    placeNodes(engine);
    // Each parent's children that lead to elements, in their order.
    std::sort(nodes_.begin(), nodes_.end(), [](const Node& a, const Node& b) {
        return a.parent != b.parent ? before(a.parent, b.parent) : a.index < b.index;
    });
    // Each object's elements, in the order of its components.
    keys_.clear();
    for (const Item& i : live_) keys_.push_back({i, indexIn(i.element->object().components(), i.element)});
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        const GameObject *oa = &a.item.element->object(), *ob = &b.item.element->object();
        return oa != ob ? before(oa, ob) : a.component < b.component;
    });

    items_.clear();
    groups_.clear();
    buttons_.clear();
    scrollbars_.clear();
    visit(nullptr, kScreen);
}

// Scene order: each object, then what is below it, from the roots down.
void UiLists::visit(const GameObject* parent, std::int32_t placedIn) {
    // Only the parent is compared, so this finds all its children, already sorted by index; a null
    // parent finds the roots.
    const auto [first, last] = std::equal_range(nodes_.begin(), nodes_.end(), Node{parent, nullptr, 0},
                                                [](const Node& a, const Node& b) { return before(a.parent, b.parent); });
    for (auto node = first; node != last; ++node) {
        const GameObject* o = node->object;
        std::int32_t below = placedIn;
        const auto [from, to] = std::equal_range(keys_.begin(), keys_.end(), o, ByObject{});
        if (from != to) {
            // The index this group will get when it is pushed below, before any descendant is
            // visited; a group's parent therefore has a smaller index than the group itself.
            below = static_cast<std::int32_t>(groups_.size());
            Group g{static_cast<std::uint32_t>(items_.size()), 0, nullptr, false, placedIn};
            for (auto k = from; k != to; ++k) {
                UiElement* e = k->item.element;
                items_.push_back(k->item);
                ++g.count;
                if (k->item.kind == Kind::Image) g.hasImage = true;
                if (k->item.kind == Kind::Button) {
                    g.button = static_cast<UiButton*>(e);
                    buttons_.push_back(g.button);
                }
                if (k->item.kind == Kind::Scrollbar) scrollbars_.push_back(static_cast<UiScrollbar*>(e));
            }
            groups_.push_back(g);
        } else if (o->get<UiElement>()) {
            // The object has an element but no live one, so no group holds its rectangle. An
            // object without elements passes its own placement on unchanged.
            below = kAsk;
        }
        visit(o, below);
    }
}

} // namespace sc
