#pragma once
#include "platform/core/Math.h"

namespace sc {

class Collider;
class GameObject;
class RigidBody;

// What a collision handler learns about a contact, seen from the side that receives it.
struct Collision {
    // The other collider and its body (nullptr when it has none).
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    // The other object: the one that carries the other collider's body, else the collider's own.
    GameObject* gameObject = nullptr;
    // The receiving side's own collider.
    Collider* thisCollider = nullptr;
    // The first contact point, and the contact normal pointing from the other collider to this one.
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    // This side's velocity minus the other's at the contact point, as the two met (before the
    // physics step resolved the contact).
    Vec3 relativeVelocity{0};
    // The impulse the step applied to push the two apart (N·s), along the normal.
    Vec3 impulse{0};
};

} // namespace sc
