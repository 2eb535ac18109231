#pragma once
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/render/ScreenLayer.h"

namespace sc {

// A rectangle of the UI kit, placed on the 800 × 480 design screen.
//
// Design space is in design pixels with the origin at the bottom left and y up. An element is
// placed inside its parent rectangle: that of the nearest ancestor object with a UI element, or
// the whole design screen. Its anchors are points of the parent rectangle (0..1 on each axis);
// `anchoredPosition` is where its pivot sits relative to the anchors, and `size` is its size in
// design pixels, added to the span of the anchors (so stretched anchors with size 0 fill them).
// The object's own scale plays no part.
//
// On screen the design screen is scaled by min(width / 800, height / 480), keeping its
// proportions, and centred; screen rectangles are in pixels with the origin at the top left,
// like the pointer and the GUI pass.
//
// All UI elements of one object share one placement, kept by the first of them, so that a
// button sits exactly on its image whichever of the two the scene file placed.
class UiElement : public Component {
public:
    static constexpr float designWidth = kDesignWidth;
    static constexpr float designHeight = kDesignHeight;

    struct Placement {
        Vec2 anchorMin{0.5f};
        Vec2 anchorMax{0.5f};
        Vec2 pivot{0.5f};
        Vec2 anchoredPosition{0.0f};
        Vec2 size{100.0f, 100.0f};
    };

    // Pointer hits see this element (UiSystem looks only at buttons).
    bool raycastTarget = true;

    Placement& placement();
    const Placement& placement() const;
    Vec2 anchorMin() const { return placement().anchorMin; }
    Vec2 anchorMax() const { return placement().anchorMax; }
    Vec2 pivot() const { return placement().pivot; }
    Vec2 anchoredPosition() const { return placement().anchoredPosition; }
    Vec2 size() const { return placement().size; }
    void setAnchorMin(Vec2 v) { placement().anchorMin = v; }
    void setAnchorMax(Vec2 v) { placement().anchorMax = v; }
    void setPivot(Vec2 v) { placement().pivot = v; }
    void setAnchoredPosition(Vec2 v) { placement().anchoredPosition = v; }
    void setSize(Vec2 v) { placement().size = v; }

    // In design space.
    Rect designRect() const;
    // In design space, given its parent rectangle there.
    Rect designRectIn(const Rect& parent) const;
    // In the engine's screen pixels.
    Rect screenRect(const Engine& engine) const;

    static float designScale(int screenWidth, int screenHeight);
    static Rect designToScreen(const Rect& design, int screenWidth, int screenHeight);
    static Vec2 screenToDesign(Vec2 pixel, int screenWidth, int screenHeight);

    unsigned needs() const override { return 0; }
    // They keep the engine's UiLists current; an element that overrides them calls them too.
    void onEnable() override;
    void onDisable() override;

private:
    friend class UiLists;
    Placement own_;
    std::size_t listSlot_ = ~std::size_t(0); // where it is in the UiLists' live elements
};

} // namespace sc
