#pragma once
#include "platform/core/Math.h"

namespace sc {

class Collider;
class GameObject;
class RigidBody;

// The nearest collider a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;    // the collider's own object
    RigidBody* rigidBody = nullptr;  // the body the collider belongs to, if any
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

} // namespace sc
