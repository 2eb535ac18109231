#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/PhysicsStepHook.h"

namespace sc {

namespace {

using Event = PhysicsWorldImpl::ContactEvent;
using Kind = PhysicsWorldImpl::EventKind;

const char* handlerName(Kind k) {
    switch (k) {
    case Kind::TriggerEnter: return "trigger enter";
    case Kind::TriggerStay: return "trigger stay";
    case Kind::TriggerExit: return "trigger exit";
    case Kind::CollisionEnter: return "collision enter";
    case Kind::CollisionStay: return "collision stay";
    case Kind::CollisionExit: return "collision exit";
    }
    return "contact";
}

void call(Component& c, Kind k, Collider& other, const Collision& col) {
    switch (k) {
    case Kind::TriggerEnter: c.onTriggerEnter(other); break;
    case Kind::TriggerStay: c.onTriggerStay(other); break;
    case Kind::TriggerExit: c.onTriggerExit(other); break;
    case Kind::CollisionEnter: c.onCollisionEnter(col); break;
    case Kind::CollisionStay: c.onCollisionStay(col); break;
    case Kind::CollisionExit: c.onCollisionExit(col); break;
    }
}

// The parts of the object that have contact handlers, as they are before any is called (a
// handler may add or remove parts); false when there are none.
bool listHearers(const GameObject& target, std::vector<Component*>& list) {
    list.clear();
    for (auto& c : target.components())
        if (c->type().hearsContacts) list.push_back(c.get());
    return !list.empty();
}

// Hands each event to both sides. Before every single call both colliders must still be in the
// world and the receiving object active, so that what a handler switches off hears nothing more.
void deliver(Engine& engine, PhysicsWorldImpl& world, const std::vector<Event>& events, std::vector<Component*>& list) {
    for (const Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            // A side that can hear nothing is passed over: whether the other side's colliders
            // are still there is asked when that side's turn comes.
            if (world.stillDeaf(e, side)) continue;
            const PhysicsWorldImpl::ColliderRec* selfRec = side == 0 ? e.recA : e.recB;
            const PhysicsWorldImpl::ColliderRec* otherRec = side == 0 ? e.recB : e.recA;
            RigidBody* selfBody = nullptr;
            RigidBody* otherBody = nullptr;
            Collider* self = world.live(selfRec, &selfBody);
            Collider* other = world.live(otherRec, &otherBody);
            if (!self || !other) break;
            // Most parts hear no contacts: asked first, from the records alone, so that such a
            // side costs no look at its objects. Nothing is called before the loop below asks
            // again, so the answers there are the same.
            if (!world.mayHear(selfRec, false) && (!selfBody || !world.mayHear(selfRec, true))) continue;
            const float sign = side == 0 ? 1.0f : -1.0f;
            Collision col;
            col.collider = other;
            col.rigidBody = otherBody;
            col.gameObject = otherBody ? &otherBody->object() : &other->object();
            col.thisCollider = self;
            col.point = e.point;
            col.normal = e.normal * sign;
            col.relativeVelocity = e.relativeVelocity * sign;
            col.impulse = e.impulse * sign;
            GameObject* targets[2] = {&self->object(), selfBody && &selfBody->object() != &self->object() ? &selfBody->object() : nullptr};
            for (int t = 0; t < 2; ++t) {
                GameObject* target = targets[t];
                if (!target || !world.mayHear(selfRec, t == 1) || !target->activeInHierarchy() || !listHearers(*target, list))
                    continue;
                for (Component* c : list) {
                    if (!world.live(selfRec) || !world.live(otherRec) || !target->activeInHierarchy()) break;
                    engine.guarded(*c, handlerName(e.kind), [&] { call(*c, e.kind, *other, col); });
                }
            }
        }
    }
}

// The exits of contacts that ended because `gone` left the world, to the side that stays. The
// departed side hears nothing: its object is switched off or on its way out.
void deliverEnded(Engine& engine, PhysicsWorldImpl& world, Collider& gone, RigidBody* goneBody,
                  const std::vector<Event>& ended) {
    std::vector<Component*> list;
    for (const Event& e : ended) {
        Collider* self = world.colliderById(e.a);
        if (!self) continue;
        RigidBody* selfBody = world.bodyOf(*self);
        Collision col;
        col.collider = &gone;
        col.rigidBody = goneBody;
        col.gameObject = goneBody ? &goneBody->object() : &gone.object();
        col.thisCollider = self;
        col.point = e.point;
        col.normal = e.normal;
        GameObject* targets[2] = {&self->object(), selfBody && &selfBody->object() != &self->object() ? &selfBody->object() : nullptr};
        for (GameObject* target : targets) {
            if (!target || !target->activeInHierarchy() || target->destroyPending() || !listHearers(*target, list)) continue;
            for (Component* c : list) {
                if (!world.colliderById(e.a) || !target->activeInHierarchy()) break;
                engine.guarded(*c, handlerName(e.kind), [&] { call(*c, e.kind, gone, col); });
            }
        }
    }
}

} // namespace

struct PhysicsSystem::Scratch {
    std::vector<StepHook> hooks;
    std::vector<Event> events;
    std::vector<Component*> receivers;
};

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine), impl_(std::make_unique<PhysicsWorldImpl>(engine, *this)), scratch_(std::make_unique<Scratch>()) {}

PhysicsSystem::~PhysicsSystem() {
    for (const StepHook& h : hooks_) h.hook->physics_ = nullptr;
}

PhysicsSystem* PhysicsSystem::of(Engine& engine) { return engine.system<PhysicsSystem>(); }

void PhysicsSystem::physicsStep(Engine& engine, float dt) {
    runHooks(engine, dt, true);
    scratch_->events.clear();
    impl_->step(dt, scratch_->events);
    runHooks(engine, dt, false);
    deliver(engine, *impl_, scratch_->events, scratch_->receivers);
}

void PhysicsSystem::runHooks(Engine& engine, float dt, bool beforeStep) {
    // The hooks as the pass began. One may leave the list while another runs (its handler
    // switches it off): only then is each one looked for before it is called.
    std::vector<StepHook>& live = scratch_->hooks;
    live.assign(hooks_.begin(), hooks_.end());
    const std::uint64_t removals = hookRemovals_;
    for (const StepHook& h : live) {
        if (hookRemovals_ != removals && !hasHook(h.hook)) continue;
        if (beforeStep) engine.guarded(*h.owner, "physics step", [&] { h.hook->prePhysicsStep(dt); });
        else engine.guarded(*h.owner, "physics step", [&] { h.hook->postPhysicsStep(dt); });
    }
}

Vec3 PhysicsSystem::gravity() const { return impl_->gravity(); }
void PhysicsSystem::setGravity(const Vec3& g) { impl_->setGravity(g); }

std::optional<RaycastHit> PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 bool hitTriggers) {
    return impl_->nearestHit(origin, direction, maxDistance, hitTriggers);
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  bool hitTriggers) {
    return impl_->raycast(origin, direction, maxDistance, hitTriggers, false);
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& center, float radius, bool hitTriggers) {
    return impl_->overlapSphere(center, radius, hitTriggers);
}

Ray PhysicsSystem::screenPointToRay(Vec2 pixel, Vec2 screenSize, const Vec3& cameraPosition, const Quat& cameraRotation,
                                    float fieldOfView, float aspect, float nearClip) {
    const float w = screenSize.x > 0 ? screenSize.x : 1, h = screenSize.y > 0 ? screenSize.y : 1;
    const float x = 2 * pixel.x / w - 1;
    const float y = 1 - 2 * pixel.y / h; // pixels count down from the top
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 local = glm::normalize(Vec3(x * t * aspect, y * t, 1));
    Ray r;
    r.direction = glm::normalize(cameraRotation * local);
    r.origin = cameraPosition + r.direction * (nearClip / local.z);
    return r;
}

void PhysicsSystem::addCollider(Collider& c) { impl_->addCollider(c); }
void PhysicsSystem::removeCollider(Collider& c) {
    RigidBody* body = impl_->bodyOf(c);
    std::vector<PhysicsWorldImpl::ContactEvent> ended;
    impl_->removeCollider(c, ended);
    if (!ended.empty()) deliverEnded(engine_, *impl_, c, body, ended);
}
void PhysicsSystem::colliderReshaped(Collider& c) { impl_->colliderReshaped(c); }
void PhysicsSystem::addBody(RigidBody& b) { impl_->addBody(b); }
void PhysicsSystem::removeBody(RigidBody& b) { impl_->removeBody(b); }

bool PhysicsSystem::hasHook(const PhysicsStepHook* hook) const {
    return std::any_of(hooks_.begin(), hooks_.end(), [&](const StepHook& h) { return h.hook == hook; });
}

void PhysicsSystem::addStepHook(Component& owner, PhysicsStepHook& hook) {
    if (hook.physics_ != this) hooks_.push_back({&owner, &hook});
    hook.physics_ = this;
}

void PhysicsSystem::removeStepHook(PhysicsStepHook& hook) {
    if (std::erase_if(hooks_, [&](const StepHook& h) { return h.hook == &hook; })) ++hookRemovals_;
    hook.physics_ = nullptr;
}

int PhysicsSystem::bodyCount() const { return impl_->bodyCount(); }
int PhysicsSystem::colliderCount() const { return impl_->colliderCount(); }
int PhysicsSystem::shapeCount() const { return impl_->shapeCount(); }

} // namespace sc
