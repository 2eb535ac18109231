/*
 * Fixes the path when the object starts: each point is the object's position then plus its
 * waypoint, so later moves do not shift it.
 */
#include "props/ConstructionPath.h"

#include "platform/core/GameObject.h"

namespace sc {

void ConstructionPath::onStart() {
    adjWaypoints.resize(waypoints.size());
    for (size_t i = 0; i < waypoints.size(); ++i) adjWaypoints[i] = object().position() + waypoints[i];
}

// The check comes before the cast, so a negative index never becomes a huge unsigned one.
Vec3 ConstructionPath::GetPoint(int index) const {
    if (index < 0 || index >= Length()) return object().position();
    return adjWaypoints[static_cast<size_t>(index)];
}

} // namespace sc
