/*
 * Ties a collider to the physics system: enabling adds it, disabling or destroying removes it, and
 * shape field writes are passed on only while physics_ is set.
 */
#include "platform/physics/Collider.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace sc {

Vec3 absScale(const Vec3& s) { return {std::abs(s.x), std::abs(s.y), std::abs(s.z)}; }

void noteReshaped(Collider& c) {
    if (c.physics_) c.physics_->colliderReshaped(c);
}

Collider::~Collider() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::onEnable() {
    if (PhysicsSystem* p = PhysicsSystem::of(engine())) p->addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

// Transforms all eight corners, because a turned box can have its extremes at any of them; a unit
// cube turned 45 degrees about y comes out about 1.41 wide in x and z.
Bounds Collider::bounds() const {
    const Bounds local = localBounds();
    const Mat4 m = object().localToWorld();
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                          (i & 4) ? local.max.z : local.min.z);
        const Vec3 w = Vec3(m * Vec4(corner, 1));
        if (first) out.min = out.max = w, first = false;
        else out.encapsulate(w);
    }
    return out;
}

// A body that isn't live is passed over, so the search can go on to one further up.
RigidBody* Collider::attachedRigidBody() const {
    for (GameObject* o = &object(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->live()) return rb;
    return nullptr;
}

} // namespace sc
