#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace sc {

class UiButton;
class UiElement;
class UiScrollbar;

// The live UI elements of the engine in scene order, as the UI layer draws them and the pointer
// and keys reach them: parents before children, siblings in their order, an object's elements in
// the order of its components. No frame walks the scene for them: each element puts itself in
// when it goes live (created, enabled, its object activated) and takes itself out when it stops
// (disabled, deactivated, destroyed). The order is made again, from those elements alone, only
// after that set changed or an object of the scene moved to another parent; a steady frame
// reads the lists as they are, and making them again reuses their storage.
class UiLists : public EngineSystem {
public:
    enum class Kind : std::uint8_t { Image, Scrollbar, Button, Text, Plain };
    struct Item {
        UiElement* element;
        Kind kind;
    };
    // The live elements of one object, which are drawn together.
    struct Group {
        std::uint32_t first = 0, count = 0; // in items()
        UiButton* button = nullptr;         // its last live button: it tints the object's images
        bool hasImage = false;              // a button with an image takes its look from it
        // Where the object's rectangle is placed: in the group of that index (the nearest
        // ancestor with an element, when it has a live one), in the whole design screen
        // (kScreen: no ancestor has an element), or as designRect() finds it (kAsk: the nearest
        // has none live, so nothing here hears when it changes).
        std::int32_t parent = kScreen;
    };
    static constexpr std::int32_t kScreen = -1, kAsk = -2;

    // The engine's lists; made the first time they are asked for.
    static UiLists& of(Engine& engine);

    void add(UiElement& e);
    void remove(UiElement& e);

    // Makes the order again if something changed it since the last time; true when it did.
    // The lists below are as of the last update.
    bool update(const Engine& engine);
    const std::vector<Item>& items() const { return items_; }
    const std::vector<Group>& groups() const { return groups_; }
    const std::vector<UiButton*>& buttons() const { return buttons_; }
    const std::vector<UiScrollbar*>& scrollbars() const { return scrollbars_; }
    // How many times the order was made.
    std::uint64_t rebuilds() const { return rebuilds_; }

    static constexpr std::size_t kNone = ~std::size_t(0);

private:
    struct Key {
        Item item;
        std::uint32_t component; // its place among its object's components
    };
    struct ByObject;
    // An object on the way from a live element up to its root, and its place among its siblings.
    struct Node {
        const GameObject* parent;
        const GameObject* object;
        std::uint32_t index;
    };
    void rebuild(const Engine& engine);
    void placeNodes(const Engine& engine);
    void visit(const GameObject* parent, std::int32_t placedIn);
    static std::size_t& slotOf(UiElement& e);

    std::vector<Item> live_; // in no order; each element keeps its slot
    bool dirty_ = true;
    std::uint64_t reparentingsSeen_ = 0;
    std::uint64_t rebuilds_ = 0;
    std::vector<Node> nodes_;
    std::vector<Key> keys_;
    std::vector<Item> items_;
    std::vector<Group> groups_;
    std::vector<UiButton*> buttons_;
    std::vector<UiScrollbar*> scrollbars_;
};

} // namespace sc
