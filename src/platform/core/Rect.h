#pragma once
#include "platform/core/Math.h"

namespace sc {

// An axis-aligned rectangle: its corner with the smallest coordinates, then its extent. In
// screen pixels that corner is the top left; in UI design space it is the bottom left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges on the low side count as inside, those on the high side do not, so that two
    // rectangles side by side never both contain a point.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

} // namespace sc
