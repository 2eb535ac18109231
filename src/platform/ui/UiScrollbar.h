#pragma once
#include <vector>

#include "platform/core/OpBinding.h"
#include "platform/ui/UiElement.h"

namespace sc {

// A scroll bar: a track with a handle that the pointer drags along it. `value` (0..1) is where
// the handle sits, `handleSize` (0..1) the share of the track it covers. Each change of the
// value calls `onValueChanged`; a binding without an argument of its own is handed the new
// value. The engine's UiSystem drags it from the pointer; play scripts may set `value`.
class UiScrollbar : public UiElement {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float handleSize = 0.2f;
    bool interactable = true;
    Color color{0.1f, 0.1f, 0.1f, 0.6f};
    Color handleColor{1, 1, 1, 0.9f};
    std::vector<OpBinding> onValueChanged;

    float value() const { return value_; }
    // Clamped to 0..1; a change calls onValueChanged.
    void setValue(float v);
    // The same without calling anyone: how a scene file sets it.
    void setValueWithoutNotify(float v);
    bool draggable() const { return interactable && live(); }
    // The value that puts the handle's middle nearest to this screen pixel.
    float valueAt(const Engine& engine, Vec2 pixel) const;
    // The handle's rectangle in screen pixels.
    Rect handleRect(const Engine& engine) const;

private:
    float value_ = 0;
};

} // namespace sc
