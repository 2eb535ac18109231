#pragma once
#include "platform/core/Math.h"

namespace sc {

class Engine;
class GameObject;

// Where a camera that wants to stand at `wanted` and look at `target` may stand without being
// inside a solid: on the straight line from the target to `wanted`, pulled in to a little short
// of the first solid collider the line meets. Trigger volumes and the colliders of the target's
// own body (the car the camera follows) do not count. `wanted` when nothing is in the way.
Vec3 clearCameraPosition(Engine& engine, const GameObject& target, const Vec3& wanted);

} // namespace sc
