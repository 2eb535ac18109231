#pragma once
#include <cstdint>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"

namespace sc {

class PhysicsSystem;
class RigidBody;

// A shape the physics world collides, triggers and casts rays against. A collider belongs to
// the nearest rigid body on its own object or above it; without one it is static. A trigger
// collider reports overlaps (onTriggerEnter/Stay/Exit) instead of pushing back.
//
// The shape follows its object: moving, turning or scaling the object (also relative to the
// body it belongs to) moves the shape in the physics world at the next physics step or query.
class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh, Plane, Wheel };

    bool isTrigger = false;
    Vec3 center{0}; // offset of the shape in the object's own frame
    float friction = 0.6f;
    float bounciness = 0;

    ~Collider() override;

    virtual Kind kind() const = 0;
    // The world box around the shape.
    Bounds bounds() const;
    // The shape's box in the object's own frame (before the object's scale).
    virtual Bounds localBounds() const = 0;
    // The body this collider belongs to: the nearest live rigid body on its object or above.
    RigidBody* attachedRigidBody() const;

    // What the physics needs to know to tell that the shape changed: the shape's measures in
    // world units (the object's scale applied) and a version for meshes.
    struct ShapeKey {
        Kind kind = Kind::Box;
        float a = 0, b = 0, c = 0, d = 0;
        int axis = 0;
        std::uint64_t version = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey shapeKey() const = 0;

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    friend class PhysicsSystem;
    friend class PhysicsWorldImpl;
    PhysicsSystem* physics_ = nullptr;
};

// |scale| per axis, the magnitude that sizes a shape.
Vec3 absScale(const Vec3& s);

} // namespace sc
