#pragma once
#include "platform/core/Math.h"

namespace sc {

// A half-line: where it starts and which way it goes (unit length).
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};

    Vec3 at(float distance) const { return origin + direction * distance; }
};

} // namespace sc
