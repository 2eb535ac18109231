#include "platform/ui/UiLists.h"

#include <algorithm>
#include <functional>

#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScrollbar.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {

std::uint32_t indexIn(const std::vector<std::unique_ptr<Component>>& list, const Component* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<std::uint32_t>(i);
    return static_cast<std::uint32_t>(list.size());
}

bool before(const GameObject* a, const GameObject* b) { return std::less<const GameObject*>()(a, b); }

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
    if (slot != kNone) return;
    slot = live_.size();
    live_.push_back({&e, kindOf(e)});
    dirty_ = true;
}

void UiLists::remove(UiElement& e) {
    std::size_t& slot = slotOf(e);
    if (slot == kNone || slot >= live_.size() || live_[slot].element != &e) return;
    const Item last = live_.back();
    live_[slot] = last;
    slotOf(*last.element) = slot;
    live_.pop_back();
    slot = kNone;
    dirty_ = true;
}

bool UiLists::update(const Engine& engine) {
    if (!dirty_ && reparentingsSeen_ == engine.reparentings()) return false;
    rebuild(engine);
    return true;
}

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

std::uint32_t UiLists::indexOf(const GameObject& o) const {
    const Node key{o.parent(), &o, 0};
    const auto it = std::lower_bound(nodes_.begin(), nodes_.end(), key, [](const Node& a, const Node& b) {
        return a.parent != b.parent ? before(a.parent, b.parent) : before(a.object, b.object);
    });
    return it != nodes_.end() && it->object == &o ? it->index : 0;
}

void UiLists::rebuild(const Engine& engine) {
    dirty_ = false;
    reparentingsSeen_ = engine.reparentings();
    ++rebuilds_;

    placeNodes(engine);
    keys_.clear();
    path_.clear();
    for (const Item& i : live_) {
        const GameObject& o = i.element->object();
        Key k{i, static_cast<std::uint32_t>(path_.size()), 0, indexIn(o.components(), i.element)};
        for (const GameObject* at = &o; at; at = at->parent()) path_.push_back(indexOf(*at));
        k.pathCount = static_cast<std::uint32_t>(path_.size()) - k.pathFirst;
        std::reverse(path_.begin() + k.pathFirst, path_.end());
        keys_.push_back(k);
    }
    // Scene order: an object's path before any longer one it begins (its children's).
    std::sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) {
        const auto pa = path_.begin() + a.pathFirst, pb = path_.begin() + b.pathFirst;
        const auto [ma, mb] = std::mismatch(pa, pa + a.pathCount, pb, pb + b.pathCount);
        if (ma != pa + a.pathCount && mb != pb + b.pathCount) return *ma < *mb;
        if (a.pathCount != b.pathCount) return a.pathCount < b.pathCount;
        return a.component < b.component;
    });

    items_.clear();
    groups_.clear();
    buttons_.clear();
    scrollbars_.clear();
    const GameObject* current = nullptr;
    for (const Key& k : keys_) {
        UiElement* e = k.item.element;
        if (&e->object() != current) {
            current = &e->object();
            groups_.push_back({static_cast<std::uint32_t>(items_.size()), 0, nullptr, false});
        }
        Group& g = groups_.back();
        items_.push_back(k.item);
        ++g.count;
        if (k.item.kind == Kind::Image) g.hasImage = true;
        if (k.item.kind == Kind::Button) {
            g.button = static_cast<UiButton*>(e);
            buttons_.push_back(g.button);
        }
        if (k.item.kind == Kind::Scrollbar) scrollbars_.push_back(static_cast<UiScrollbar*>(e));
    }
}

} // namespace sc
