#pragma once
#include <cstdint>
#include <type_traits>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"

namespace sc {

class Collider;
class PhysicsSystem;
class RigidBody;

void noteReshaped(Collider& c);

// A field that sizes a collider's shape. Writing it tells the physics at once, so a query right
// after sees the new shape without the physics comparing every collider before each query.
// It reads as the value it holds; assign the whole value to change it (a point's x alone,
// written in place, goes unseen).
template <class T, bool = std::is_class_v<T>>
class ShapeField {
public:
    ShapeField(Collider* owner, T value) : owner_(owner), value_(value) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(const T& v) {
        if (!(value_ == v)) {
            value_ = v;
            noteReshaped(*owner_);
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    Collider* owner_;
    T value_;
};

// Points and sizes read as the vector itself, so its arithmetic applies.
template <class T>
class ShapeField<T, true> : public T {
public:
    ShapeField(Collider* owner, T value) : T(value), owner_(owner) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other.get(); }
    ShapeField& operator=(const T& v) {
        if (!(get() == v)) {
            static_cast<T&>(*this) = v;
            noteReshaped(*owner_);
        }
        return *this;
    }
    template <class U> ShapeField& operator+=(const U&) = delete;
    template <class U> ShapeField& operator-=(const U&) = delete;
    template <class U> ShapeField& operator*=(const U&) = delete;
    template <class U> ShapeField& operator/=(const U&) = delete;
    const T& get() const { return *this; }

private:
    Collider* owner_;
};

// A shape the physics world collides, triggers and casts rays against. A collider belongs to
// the nearest rigid body on its own object or above it; without one it is static. A trigger
// collider reports overlaps (onTriggerEnter/Stay/Exit) instead of pushing back.
//
// The shape follows its object: moving, turning or scaling the object (also relative to the
// body it belongs to) moves the shape in the physics world at the next physics step or query,
// and so does a change of the shape's fields. Friction and bounciness are taken at the next step.
class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh, Plane, Wheel };

    ShapeField<bool> isTrigger{this, false};
    ShapeField<Vec3> center{this, Vec3(0)}; // offset of the shape in the object's own frame
    // Tracked as the shape is, so that a step need not compare every collider's.
    ShapeField<float> friction{this, 0.6f};
    ShapeField<float> bounciness{this, 0};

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
    friend void noteReshaped(Collider& c);
    PhysicsSystem* physics_ = nullptr;
    void* rec_ = nullptr; // the physics' own record of it while it is in the world
};

// |scale| per axis, the magnitude that sizes a shape.
Vec3 absScale(const Vec3& s);

} // namespace sc
