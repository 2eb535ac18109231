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

// The same for a camera that follows from behind and above: when the line meets something well
// above the target (the deck of a footbridge the car is under or has just come out from under),
// the camera does not come in along the line, up against the deck and into the car's back, but
// down below the deck's underside at its distance, if the line from there is clear; `lowered`
// says which it did.
Vec3 clearCameraPosition(Engine& engine, const GameObject& target, const Vec3& wanted, bool& lowered);

} // namespace sc
