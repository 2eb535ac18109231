/*
 * Computes where UI elements lie, from anchors in a parent rectangle to screen pixels and back.
 * designRect() climbs to the nearest ancestor with an element and recurses, so a change to a
 * parent shows at the next call; nothing is cached.
 */
#include "platform/ui/UiElement.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UiLists.h"

namespace sc {

// Reads and writes go to the object's first element, so own_ of the others is not used.
UiElement::Placement& UiElement::placement() {
    UiElement* first = object().get<UiElement>();
    return first ? first->own_ : own_;
}

const UiElement::Placement& UiElement::placement() const {
    const UiElement* first = object().get<UiElement>();
    return first ? first->own_ : own_;
}

void UiElement::onEnable() { UiLists::of(engine()).add(*this); }

// Looks the lists up without adding them, unlike onEnable().
void UiElement::onDisable() {
    if (UiLists* lists = engine().service<UiLists>()) lists->remove(*this);
}

Rect UiElement::designRect() const {
    Rect parent{0, 0, designWidth, designHeight};
    for (const GameObject* p = object().parent(); p; p = p->parent())
        if (const UiElement* e = p->get<UiElement>()) {
            parent = e->designRect();
            break;
        }
    return designRectIn(parent);
}

// With the default placement in an 800 × 480 parent, lo and hi are both (400, 240), the size is
// 100 × 100 and the corner is (350, 190).
Rect UiElement::designRectIn(const Rect& parent) const {
    const Placement& pl = placement();
    const Vec2 origin(parent.x, parent.y), extent(parent.width, parent.height);
    const Vec2 lo = origin + pl.anchorMin * extent;
    const Vec2 hi = origin + pl.anchorMax * extent;
    const Vec2 size = hi - lo + pl.size;
    const Vec2 pivotAt = lo + (hi - lo) * pl.pivot + pl.anchoredPosition;
    const Vec2 corner = pivotAt - pl.pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

Rect UiElement::screenRect(const Engine& engine) const {
    return designToScreen(designRect(), engine.screenWidth(), engine.screenHeight());
}

float UiElement::designScale(int w, int h) { return sc::designScale(w, h); }

// Flips y, so the design rectangle's top edge becomes the screen y. At 1600 × 1200 the scale is 2
// and oy is 120: a top edge at 290 lands at 120 + 190 * 2 = 500.
Rect UiElement::designToScreen(const Rect& d, int w, int h) {
    const float s = designScale(w, h);
    const float ox = (float(w) - designWidth * s) * 0.5f;
    const float oy = (float(h) - designHeight * s) * 0.5f;
    return {ox + d.x * s, oy + (designHeight - d.yMax()) * s, d.width * s, d.height * s};
}

Vec2 UiElement::screenToDesign(Vec2 p, int w, int h) {
    const float s = designScale(w, h);
    // Avoids a division by zero when the screen has no area.
    if (s <= 0) return {0, 0};
    const float ox = (float(w) - designWidth * s) * 0.5f;
    const float oy = (float(h) - designHeight * s) * 0.5f;
    return {(p.x - ox) / s, designHeight - (p.y - oy) / s};
}

} // namespace sc
