/*
 * Converts between a scroll bar's value and its handle's place on the track, and reports changes
 * of the value. valueAt() and handleRect() are inverses within the track, so both must treat size
 * and direction alike.
 */
#include "platform/ui/UiScrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace sc {

namespace {
bool horizontal(UiScrollbar::Direction d) {
    return d == UiScrollbar::Direction::LeftToRight || d == UiScrollbar::Direction::RightToLeft;
}
// Screen pixels grow right and down: these two run against them.
bool reversed(UiScrollbar::Direction d) {
    return d == UiScrollbar::Direction::RightToLeft || d == UiScrollbar::Direction::BottomToTop;
}
} // namespace

void UiScrollbar::setValueWithoutNotify(float v) {
    if (std::isfinite(v)) value_ = std::clamp(v, 0.0f, 1.0f);
}

void UiScrollbar::setValue(float v) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    // An unchanged value calls nobody, which also ends the loop when a binding sets the same value
    // again.
    if (v == value_) return;
    value_ = v;
    // A copy: a called operation may change the bindings.
    const std::vector<OpBinding> calls = onValueChanged;
    const std::string caller = "UiScrollbar on " + object().path() + " onValueChanged";
    for (OpBinding b : calls) {
        if (!hasArg(b.arg)) b.arg = v;
        callBinding(engine(), b, caller);
    }
}

// The handle's middle can travel only the track's length less the handle's. On a track 100 long
// from 0 with size 0.2, pixel 50 gives (50 - 10) / 80 = 0.5, and handleRect() then puts the handle
// at 40..60.
float UiScrollbar::valueAt(const Engine& engine, Vec2 pixel) const {
    const Rect r = screenRect(engine);
    const float size = std::clamp(handleSize, 0.0f, 1.0f);
    const bool across = horizontal(direction);
    const float length = across ? r.width : r.height;
    const float free = length * (1 - size);
    // A handle as long as the track cannot move, and dividing by zero is avoided.
    if (free <= 0) return 0;
    const float along = (across ? pixel.x - r.x : pixel.y - r.y) - length * size / 2;
    const float t = std::clamp(along / free, 0.0f, 1.0f);
    return reversed(direction) ? 1 - t : t;
}

Rect UiScrollbar::handleRect(const Engine& engine) const {
    const Rect r = screenRect(engine);
    const float size = std::clamp(handleSize, 0.0f, 1.0f);
    const float t = reversed(direction) ? 1 - value_ : value_;
    if (horizontal(direction)) {
        const float w = r.width * size;
        return {r.x + (r.width - w) * t, r.y, w, r.height};
    }
    const float h = r.height * size;
    return {r.x, r.y + (r.height - h) * t, r.width, h};
}

} // namespace sc
