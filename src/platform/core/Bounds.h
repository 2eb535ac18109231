/*
 * Answers centre, size and overlap questions from two stored corners, relying on min not exceeding
 * max on any axis.
 */
#pragma once
#include <algorithm>

#include "platform/core/Math.h"

namespace sc {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // Touching faces count as overlap: x ranges 0..1 and 1..2 meet.
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    // Only grows the box, so a default one keeps the origin: adding (2, 3, 4) gives (0, 0, 0) to
    // (2, 3, 4).
    void encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

} // namespace sc
