#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace sc {

namespace {

constexpr int kBodyTag = 1;     // user index of a body's collision object
constexpr int kColliderTag = 2; // user index of a collider's own collision object
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;
// A contact counts as touching up to this gap (solid) or only when overlapping (triggers).
constexpr btScalar kContactSlop = 0.01f;
// Rays are cast at most this far; "unlimited" means this.
constexpr float kMaxRay = 20000;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 vec(const btVector3& v) { return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())}; }
Quat quat(const btQuaternion& q) {
    return glm::normalize(Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                               static_cast<float>(q.z())));
}

bool nearlyEqual(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > 1e-10f) return false;
    return true;
}

bool isIdentity(const btTransform& t) { return nearlyEqual(t, btTransform::getIdentity()); }

float dampingOf(float perSecond) { return std::clamp(1.0f - std::exp(-std::max(0.0f, perSecond)), 0.0f, 1.0f); }

float volumeOf(const Collider::ShapeKey& k, const Collider& c) {
    switch (k.kind) {
    case Collider::Kind::Box: return 8 * k.a * k.b * k.c;
    case Collider::Kind::Sphere: return 4.18879f * k.a * k.a * k.a;
    case Collider::Kind::Capsule: return 3.14159f * k.a * k.a * std::max(0.0f, k.b - 2 * k.a) + 4.18879f * k.a * k.a * k.a;
    default: {
        const Vec3 s = c.bounds().size();
        return s.x * s.y * s.z;
    }
    }
}

// A kinematic body's target placement, which Bullet reads at the start of each step to work out
// the body's velocity.
class TargetMotionState : public btMotionState {
public:
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PhysicsWorldImpl::pairWanted(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                            static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

} // namespace

// ---- records ------------------------------------------------------------------------------------

struct PhysicsWorldImpl::ColliderRec {
    enum class Role { None, Static, Child, Attached, Wheel, Ignored };

    // What contacts and each step read, together at the front.
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    BodyRec* body = nullptr;
    bool dead = false;
    bool resolved = false;
    bool trigger = false;
    bool queued = false; // in the dirty list
    Role role = Role::None;
    // The object's placement version when last seen; what its body's write-backs have added
    // since is tallied on the body (see seenVersion).
    unsigned version = 0;
    unsigned carriedAt = 0; // its body's `carried` when `version` was taken
    int child = -1; // index among the body's solid shapes
    int wheel = -1; // index among the body's vehicle wheels
    mutable std::uint64_t deafAt = ~std::uint64_t(0); // see mayHear
    btTransform local = btTransform::getIdentity(); // Child, Attached, Wheel: pose in the body frame

    std::shared_ptr<btCollisionShape> shape; // shared with colliders of the same measures
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionObject> object; // Static and Attached
    Collider::ShapeKey key{};
    bool keyValid = false;
    bool hull = false;
    bool broken = false; // the shape could not be made; waits for the collider to change
    bool planeReported = false;
    float friction = 0, bounciness = 0;
    Vec3 center{0}; // the collider's centre when last synced
};

// What a step reads and writes of one wheel, kept with its car's other wheels: with many cars,
// each car's wheels then cost a few neighbouring lines rather than a record and a component
// apiece in every pass over the cars.
struct PhysicsWorldImpl::WheelSlot {
    WheelCollider* wheel = nullptr; // nullptr once its collider left the body
    // Its visual as last looked up, for visualOf.
    GameObject* visual = nullptr;
    std::uint64_t visualAt = ~std::uint64_t(0);
    std::weak_ptr<const bool> visualToken;
    Vec3 mount{0};    // where the suspension is mounted, in the body frame
    Vec3 position{0}; // the wheel's centre as this step's ray put it
    float steer = 0, spin = 0; // radians, as Bullet left them this step
};

struct PhysicsWorldImpl::BodyRec {
    // What every step reads first, together: the lists and tools of a rebuild come after.
    // Velocities as the step began, for the relative velocity of new contacts.
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCom{0, 0, 0};
    RigidBody* rb = nullptr;
    GameObject* object = nullptr; // rb's, without reading rb first
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<WheelSlot> slots; // one per entry of `wheels`, in its order
    ColliderRec* solid = nullptr; // the one solid shape of a solo body, as contacts read it
    std::uint64_t id = 0;
    bool dead = false;
    bool dirty = true;
    bool queued = false;       // in the dirty list
    bool foreignBelow = false; // another body, or a collider not its own, somewhere below its object
    bool attachedMoved = false;
    bool solo = false;
    bool shapeless = false;
    bool kinematic = false;
    bool hasAttached = false; // `attached` is not empty
    unsigned version = 0;
    // What its write-backs have added to the placement versions of everything it carries.
    unsigned carried = 0;
    mutable std::uint64_t deafAt = ~std::uint64_t(0); // see mayHear
    Vec3 com{0}; // centre of mass in the object's unscaled frame
    // What was last applied from the component.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true;
    bool autoCom = true;
    RigidBody::Constraints constraints = RigidBody::Constraints::None;
    Vec3 fixedCom{0};
    // Whether a collider of its own sits on or below one of its wheel visuals, as of these
    // counts of the scene's destructions, reparentings and additions (see writeBack).
    bool carryKnown = false;
    bool visualsCarry = true;
    TreeChanges carryAt;
    // The scene's changes and the world's next id when foreignBelow was last worked out.
    TreeChanges foreignAt;
    std::uint64_t foreignIds = 0;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<TargetMotionState> motion;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::vector<ColliderRec*> colliders; // every collider it owns
    std::vector<ColliderRec*> children;  // its solid shapes, by compound index
    std::vector<ColliderRec*> attached;
    std::vector<ColliderRec*> wheels;
    std::vector<std::shared_ptr<btCollisionShape>> retired; // shapes the old compound may still use
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;
};

namespace {

using ColliderRec = PhysicsWorldImpl::ColliderRec;

// A body's write-back moves everything it carries by the same count: its colliders' versions
// follow the body's tally rather than each being written after every step.
unsigned seenVersion(const ColliderRec& r) { return r.version + (r.body ? r.body->carried - r.carriedAt : 0u); }
void setSeen(ColliderRec& r, unsigned v) {
    r.version = v;
    r.carriedAt = r.body ? r.body->carried : 0u;
}

// Wheel rays see everything solid except the car they hold up.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const PhysicsWorldImpl::BodyRec& self) : world_(world), self_(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const PhysicsWorldImpl::BodyRec* self;
            Callback(const btVector3& a, const btVector3& b, const PhysicsWorldImpl::BodyRec* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (!o->hasContactResponse() || PhysicsWorldImpl::belongsTo(o, self)) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to, &self_);
        // Bullet casts the wheels one by one, each ray down from the top of the broadphase: the
        // car looks through it once, as its first wheel is cast, for what lies around all its
        // rays, and each ray is tried against those alone.
        const btRaycastVehicle* vehicle = self_.vehicle.get();
        if (vehicle && vehicle->getNumWheels() > 0 && &from == &vehicle->getWheelInfo(0).m_raycastInfo.m_hardPointWS)
            gather(*vehicle);
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        if (gathered_ && contains(lo) && contains(hi)) {
            const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
            for (btBroadphaseProxy* p : near_) {
                if (cb.m_closestHitFraction == 0) break;
                if (!TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax) || !cb.needsCollision(p)) continue;
                auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
                btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
            }
        } else {
            world_.rayTest(from, to, cb);
        }
        // Only within one pass over the wheels: by the next the world has stepped.
        if (vehicle && &from == &vehicle->getWheelInfo(vehicle->getNumWheels() - 1).m_raycastInfo.m_hardPointWS)
            gathered_ = false;
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    // The rays as Bullet casts them: the vehicle has placed every wheel's mount for this step
    // before it casts the first.
    void gather(const btRaycastVehicle& vehicle) {
        const btWheelInfo& first = vehicle.getWheelInfo(0);
        lo_ = hi_ = first.m_raycastInfo.m_hardPointWS;
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle.getWheelInfo(i);
            const btVector3& source = w.m_raycastInfo.m_hardPointWS;
            const btVector3 target = source + w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
            lo_.setMin(source), lo_.setMin(target);
            hi_.setMax(source), hi_.setMax(target);
        }
        // A hair wider, so that Bullet's own sums of the same ends fall inside.
        const btVector3 slack(0.01f, 0.01f, 0.01f);
        lo_ -= slack;
        hi_ += slack;
        struct Collect : btBroadphaseAabbCallback {
            std::vector<btBroadphaseProxy*>* out;
            bool process(const btBroadphaseProxy* proxy) override {
                out->push_back(const_cast<btBroadphaseProxy*>(proxy));
                return true;
            }
        } collect;
        near_.clear();
        collect.out = &near_;
        world_.getBroadphase()->aabbTest(lo_, hi_, collect);
        gathered_ = true;
    }
    bool contains(const btVector3& p) const {
        return p.x() >= lo_.x() && p.y() >= lo_.y() && p.z() >= lo_.z() && p.x() <= hi_.x() && p.y() <= hi_.y() &&
               p.z() <= hi_.z();
    }

    btDynamicsWorld& world_;
    const PhysicsWorldImpl::BodyRec& self_;
    std::vector<btBroadphaseProxy*> near_; // kept for its storage
    btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
    bool gathered_ = false;
};

} // namespace

// ---- set-up -------------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(Engine& engine, PhysicsSystem& system) : engine_(engine), system_(system) {
    engine_.trackPlacementChanges();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static shapes are moved only by sync, which refreshes their boxes itself.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(bt(gravity_));
    placeholder_ = std::make_unique<btSphereShape>(0.05f);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (auto& b : bodies_) {
        if (!b->dead) b->rb->physics_ = nullptr, b->rb->rec_ = nullptr;
        removeBodyFromWorld(*b);
    }
    for (auto& r : colliders_) {
        if (!r->dead) r->collider->physics_ = nullptr, r->collider->rec_ = nullptr;
        removeOwnObject(*r);
    }
    bodies_.clear();
    colliders_.clear();
}

void PhysicsWorldImpl::logError(const Component& c, const std::string& what) const {
    engine_.log().error(c.object().path() + ": " + c.type().name + ": " + what);
}

// ---- joining and leaving ------------------------------------------------------------------------

void PhysicsWorldImpl::addCollider(Collider& c) {
    if (colliderIndex_.count(&c)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->id = nextId_++;
    colliderIndex_[&c] = rec.get();
    colliderIds_[rec->id] = rec.get();
    c.physics_ = &system_;
    c.rec_ = rec.get();
    engine_.watchPlacement(c.object());
    // Capsules and meshes have plain shape fields: they are compared before every query.
    if (c.kind() == Collider::Kind::Capsule || c.kind() == Collider::Kind::Mesh) polled_.push_back(rec.get());
    touch(*rec);
    colliders_.push_back(std::move(rec));
}

void PhysicsWorldImpl::removeCollider(Collider& c, std::vector<ContactEvent>& ended) {
    auto it = colliderIndex_.find(&c);
    if (it == colliderIndex_.end()) return;
    ColliderRec& r = *it->second;
    for (const auto& [key, contact] : contacts_) {
        if (key.a != r.id && key.b != r.id) continue;
        const bool fromA = key.b == r.id; // the stored contact is seen from key.a
        const float sign = fromA ? 1.0f : -1.0f;
        ended.push_back({key.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, 0, fromA ? key.a : key.b, r.id,
                         fromA ? contact.recA : contact.recB, &r, contact.point, contact.normal * sign, Vec3(0), Vec3(0)});
    }
    detach(r);
    removeOwnObject(r);
    forgetPairs(r.id);
    r.dead = true;
    r.collider = nullptr;
    c.physics_ = nullptr;
    c.rec_ = nullptr;
    colliderIds_.erase(r.id);
    colliderIndex_.erase(it);
    std::erase(polled_, &r);
    needsCompact_ = true;
}

void PhysicsWorldImpl::addBody(RigidBody& rb) {
    if (bodyIndex_.count(&rb)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    rec->object = &rb.object();
    rec->id = nextId_++;
    bodyIndex_[&rb] = rec.get();
    rb.physics_ = &system_;
    rb.rec_ = rec.get();
    engine_.watchPlacement(rb.object());
    touch(*rec);
    bodies_.push_back(std::move(rec));
    // Colliders below it may now belong to it rather than to a body further up, or be static.
    for (Collider* c : rb.object().getAllInChildren<Collider>(true))
        if (auto ci = colliderIndex_.find(c); ci != colliderIndex_.end()) {
            ci->second->resolved = false;
            touch(*ci->second);
        }
}

void PhysicsWorldImpl::removeBody(RigidBody& rb) {
    auto it = bodyIndex_.find(&rb);
    if (it == bodyIndex_.end()) return;
    BodyRec& b = *it->second;
    removeBodyFromWorld(b);
    for (ColliderRec* r : b.colliders) {
        removeOwnObject(*r);
        if (r->role == ColliderRec::Role::Wheel) static_cast<WheelCollider&>(*r->collider).simulated_ = false;
        r->version = seenVersion(*r);
        r->body = nullptr;
        r->carriedAt = 0;
        r->role = ColliderRec::Role::None;
        r->resolved = false;
        touch(*r);
        r->child = r->wheel = -1;
        // The shape may have been in the compound just destroyed; it is rebuilt for its new role.
        r->shape.reset();
        r->mesh.reset();
        r->keyValid = false;
    }
    b.colliders.clear();
    b.children.clear();
    b.attached.clear();
    b.wheels.clear();
    b.slots.clear();
    b.solid = nullptr;
    b.hasAttached = false;
    b.dead = true;
    rb.physics_ = nullptr;
    rb.rec_ = nullptr;
    b.rb = nullptr;
    bodyIndex_.erase(it);
    needsCompact_ = true;
}

void PhysicsWorldImpl::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(dirtyColliders_, [](const ColliderRec* r) { return r->dead; });
    std::erase_if(dirtyBodies_, [](const BodyRec* b) { return b->dead; });
    std::erase_if(colliders_, [](const std::unique_ptr<ColliderRec>& r) { return r->dead; });
    std::erase_if(bodies_, [](const std::unique_ptr<BodyRec>& b) { return b->dead; });
}

PhysicsWorldImpl::BodyRec* PhysicsWorldImpl::findOwner(const Collider& c) const {
    for (const GameObject* o = &c.object(); o; o = o->parent())
        for (auto& comp : o->components())
            if (roleOf(*comp) == Role::Body)
                if (auto* rec = static_cast<const RigidBody&>(*comp).rec_) return static_cast<BodyRec*>(rec);
    return nullptr;
}

void PhysicsWorldImpl::detach(ColliderRec& r) {
    BodyRec* b = r.body;
    if (!b) {
        removeOwnObject(r);
        r.role = ColliderRec::Role::None;
        return;
    }
    removeOwnObject(r);
    if (r.role == ColliderRec::Role::Child) {
        // The body's compound still points at this shape until the body is rebuilt.
        if (r.shape) b->retired.push_back(std::move(r.shape));
        if (r.mesh) b->retiredMeshes.push_back(std::move(r.mesh));
        r.keyValid = false;
        if (r.child >= 0 && r.child < static_cast<int>(b->children.size())) b->children[static_cast<size_t>(r.child)] = nullptr;
        if (b->solid == &r) b->solid = nullptr;
    }
    if (r.role == ColliderRec::Role::Wheel) {
        if (r.wheel >= 0 && r.wheel < static_cast<int>(b->wheels.size())) b->wheels[static_cast<size_t>(r.wheel)] = nullptr;
        if (r.wheel >= 0 && r.wheel < static_cast<int>(b->slots.size())) b->slots[static_cast<size_t>(r.wheel)].wheel = nullptr;
        static_cast<WheelCollider&>(*r.collider).simulated_ = false;
    }
    std::erase(b->colliders, &r);
    std::erase(b->attached, &r);
    b->hasAttached = !b->attached.empty();
    markRebuild(*b);
    r.version = seenVersion(r);
    r.body = nullptr;
    r.carriedAt = 0;
    r.role = ColliderRec::Role::None;
    r.child = r.wheel = -1;
}

void PhysicsWorldImpl::attach(ColliderRec& r, BodyRec* owner) {
    r.body = owner;
    r.carriedAt = owner ? owner->carried : 0u;
    if (owner) {
        owner->colliders.push_back(&r);
        markRebuild(*owner);
    } else {
        buildStatic(r);
    }
}

void PhysicsWorldImpl::removeOwnObject(ColliderRec& r) {
    if (r.object) {
        world_->removeCollisionObject(r.object.get());
        r.object.reset();
    }
}

// ---- shapes -------------------------------------------------------------------------------------

bool PhysicsWorldImpl::ensureShape(ColliderRec& r, bool hull) {
    Collider& c = *r.collider;
    const Collider::ShapeKey key = c.shapeKey();
    if (r.keyValid && r.key == key && r.hull == hull && (r.shape || r.broken)) return !r.broken;
    r.key = key;
    r.keyValid = true;
    r.hull = hull;
    r.broken = false;
    r.shape.reset();
    r.mesh.reset();
    switch (key.kind) {
    case Collider::Kind::Box:
    case Collider::Kind::Sphere:
    case Collider::Kind::Capsule: r.shape = sharedShape(key); break;
    case Collider::Kind::Mesh: {
        auto& mc = static_cast<MeshCollider&>(c);
        std::vector<Vec3> verts;
        std::vector<int> tris;
        std::string error;
        if (!mc.buildTriangles(verts, tris, error)) {
            logError(c, error);
            r.broken = true;
            return false;
        }
        const Vec3 s(key.a, key.b, key.c);
        if (hull || mc.convex) {
            auto h = std::make_unique<btConvexHullShape>();
            for (const Vec3& v : verts) h->addPoint(bt(v * s), false);
            h->recalcLocalAabb();
            h->setMargin(0.01f);
            r.shape = std::move(h);
        } else {
            r.mesh = std::make_unique<btTriangleMesh>();
            for (size_t i = 0; i + 2 < tris.size(); i += 3)
                r.mesh->addTriangle(bt(verts[static_cast<size_t>(tris[i])] * s), bt(verts[static_cast<size_t>(tris[i + 1])] * s),
                                    bt(verts[static_cast<size_t>(tris[i + 2])] * s));
            r.shape = std::make_unique<btBvhTriangleMeshShape>(r.mesh.get(), true, true);
        }
        break;
    }
    case Collider::Kind::Plane: r.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0); break;
    case Collider::Kind::Wheel: r.broken = true; return false;
    }
    return true;
}

std::shared_ptr<btCollisionShape> PhysicsWorldImpl::sharedShape(const Collider::ShapeKey& key) {
    const SharedKey k{static_cast<int>(key.kind), key.axis, std::bit_cast<std::uint32_t>(key.a), std::bit_cast<std::uint32_t>(key.b),
                      std::bit_cast<std::uint32_t>(key.c), std::bit_cast<std::uint32_t>(key.d)};
    auto it = sharedShapes_.find(k);
    if (it != sharedShapes_.end())
        if (auto shape = it->second.lock()) return shape;
    std::shared_ptr<btCollisionShape> shape;
    switch (key.kind) {
    case Collider::Kind::Box: {
        const btVector3 h(std::max(key.a, 0.001f), std::max(key.b, 0.001f), std::max(key.c, 0.001f));
        auto box = std::make_unique<btBoxShape>(h);
        // A margin bigger than the box would round it off; Bullet keeps the outer size.
        box->setMargin(std::min<btScalar>(0.04f, std::min({h.x(), h.y(), h.z()}) * 0.2f));
        shape = std::move(box);
        break;
    }
    case Collider::Kind::Sphere: shape = std::make_unique<btSphereShape>(std::max(key.a, 0.001f)); break;
    case Collider::Kind::Capsule: {
        const float radius = std::max(key.a, 0.001f), straight = std::max(0.0f, key.b - 2 * key.a);
        if (key.axis == 0) shape = std::make_unique<btCapsuleShapeX>(radius, straight);
        else if (key.axis == 2) shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
        else shape = std::make_unique<btCapsuleShape>(radius, straight);
        break;
    }
    default: return nullptr;
    }
    if (it != sharedShapes_.end()) {
        it->second = shape;
        return shape;
    }
    // Measures that changed often (a growing box) leave dead entries behind; drop them now and then.
    if (sharedShapes_.size() >= sharedPruneAt_) {
        std::erase_if(sharedShapes_, [](const auto& e) { return e.second.expired(); });
        sharedPruneAt_ = std::max<size_t>(64, 2 * sharedShapes_.size());
    }
    sharedShapes_.emplace(k, shape);
    return shape;
}

btTransform PhysicsWorldImpl::colliderWorld(const ColliderRec& r) const {
    const Collider& c = *r.collider;
    const GameObject& o = c.object();
    return btTransform(bt(o.rotation()), bt(o.transformPoint(c.center)));
}

btTransform PhysicsWorldImpl::bodyFrame(const BodyRec& b) const {
    const GameObject& o = b.rb->object();
    const Quat q = o.rotation();
    return btTransform(bt(q), bt(o.position() + q * b.com));
}

void PhysicsWorldImpl::buildStatic(ColliderRec& r) {
    removeOwnObject(r);
    Collider& c = *r.collider;
    r.trigger = c.isTrigger;
    r.friction = c.friction;
    r.bounciness = c.bounciness;
    setSeen(r, c.object().placementVersion());
    r.center = c.center;
    if (c.kind() == Collider::Kind::Wheel) { // a wheel without a body holds nothing up
        r.key = c.shapeKey();
        r.keyValid = true;
        r.role = ColliderRec::Role::Ignored;
        return;
    }
    if (!ensureShape(r, false)) {
        r.role = ColliderRec::Role::Ignored;
        return;
    }
    r.role = ColliderRec::Role::Static;
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setWorldTransform(colliderWorld(r));
    r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    r.object->setFriction(r.friction);
    r.object->setRestitution(r.bounciness);
    r.object->setUserPointer(&r);
    r.object->setUserIndex(kColliderTag);
    world_->addCollisionObject(r.object.get(), kGroup, kMask);
    // Static shapes need no box refresh each step; sync refreshes them when they move.
    r.object->setActivationState(ISLAND_SLEEPING);
}

// ---- bodies -------------------------------------------------------------------------------------

void PhysicsWorldImpl::removeBodyFromWorld(BodyRec& b) {
    b.vehicle.reset();
    b.raycaster.reset();
    if (b.body) world_->removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.motion.reset();
    for (ColliderRec* r : b.attached) removeOwnObject(*r);
    b.retired.clear();
    b.retiredMeshes.clear();
}

void PhysicsWorldImpl::rebuildBody(BodyRec& b) {
    // Keep the velocity the body had, and how far its wheels had turned.
    if (b.body && !b.kinematic) {
        b.rb->velocity_ = vec(b.body->getLinearVelocity());
        b.rb->angularVelocity_ = glm::degrees(vec(b.body->getAngularVelocity()));
    }
    std::vector<std::pair<const ColliderRec*, btScalar>>& spins = rebuildSpins_;
    spins.clear();
    if (b.vehicle)
        for (size_t i = 0; i < b.wheels.size(); ++i)
            if (b.wheels[i]) spins.emplace_back(b.wheels[i], b.vehicle->getWheelInfo(static_cast<int>(i)).m_rotation);
    removeBodyFromWorld(b);
    RigidBody& rb = *b.rb;
    GameObject& o = rb.object();
    b.kinematic = rb.isKinematic;
    b.children.clear();
    b.attached.clear();
    b.wheels.clear();
    b.slots.clear();
    b.solid = nullptr;

    std::vector<ColliderRec*>& solids = rebuildSolids_;
    solids.clear();
    for (ColliderRec* r : b.colliders) {
        Collider& c = *r->collider;
        r->trigger = c.isTrigger;
        r->friction = c.friction;
        r->bounciness = c.bounciness;
        r->child = r->wheel = -1;
        const Collider::Kind k = c.kind();
        if (k == Collider::Kind::Wheel || k == Collider::Kind::Plane) {
            r->key = c.shapeKey();
            r->keyValid = true;
        }
        if (k == Collider::Kind::Wheel) {
            r->role = ColliderRec::Role::Wheel;
            b.wheels.push_back(r);
            continue;
        }
        if (k == Collider::Kind::Plane) {
            r->role = ColliderRec::Role::Ignored;
            if (!r->planeReported) logError(c, "a plane is static ground only; it is ignored on a rigid body");
            r->planeReported = true;
            continue;
        }
        const bool concave = k == Collider::Kind::Mesh && !static_cast<MeshCollider&>(c).convex;
        if (r->trigger || (concave && b.kinematic)) {
            r->role = ensureShape(*r, false) ? ColliderRec::Role::Attached : ColliderRec::Role::Ignored;
            if (r->role == ColliderRec::Role::Attached) b.attached.push_back(r);
            continue;
        }
        r->role = ensureShape(*r, concave) ? ColliderRec::Role::Child : ColliderRec::Role::Ignored;
        if (r->role == ColliderRec::Role::Child) solids.push_back(r);
    }

    // Centre of mass: fixed by the component, or the volume-weighted centre of the solid shapes.
    const Quat q = o.rotation();
    const Vec3 p = o.position();
    if (!rb.automaticCenterOfMass_) {
        b.com = glm::inverse(q) * (o.transformPoint(rb.centerOfMass_) - p);
    } else {
        Vec3 sum(0);
        float total = 0;
        for (ColliderRec* r : solids) {
            const float v = std::max(volumeOf(r->key, *r->collider), 1e-9f);
            sum += v * (glm::inverse(q) * (vec(colliderWorld(*r).getOrigin()) - p));
            total += v;
        }
        b.com = total > 0 ? sum / total : Vec3(0);
        rb.centerOfMass_ = o.inverseTransformPoint(p + q * b.com);
    }
    b.autoCom = rb.automaticCenterOfMass_;
    b.fixedCom = rb.centerOfMass_;

    const btTransform frame = bodyFrame(b);
    const btTransform inv = frame.inverse();
    for (ColliderRec* r : solids) r->local = inv * colliderWorld(*r);
    for (ColliderRec* r : b.attached) r->local = inv * colliderWorld(*r);
    b.hasAttached = !b.attached.empty();

    btCollisionShape* shape = nullptr;
    b.solo = solids.size() == 1 && isIdentity(solids.front()->local);
    b.shapeless = solids.empty();
    if (b.shapeless) {
        shape = placeholder_.get();
    } else if (b.solo) {
        shape = solids.front()->shape.get();
        solids.front()->child = 0;
        b.children = solids;
        b.solid = solids.front();
    } else {
        b.compound = std::make_unique<btCompoundShape>(solids.size() > 4, static_cast<int>(solids.size()));
        for (ColliderRec* r : solids) {
            r->child = b.compound->getNumChildShapes();
            b.compound->addChildShape(r->local, r->shape.get());
            b.children.push_back(r);
        }
        shape = b.compound.get();
    }

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape, btVector3(0, 0, 0));
    // Made for every body, so that a switch to kinematic later needs no new one.
    b.motion = std::make_unique<TargetMotionState>();
    b.motion->target = frame;
    if (b.kinematic) info.m_motionState = b.motion.get();
    info.m_startWorldTransform = frame;
    if (!solids.empty()) {
        info.m_friction = solids.front()->friction;
        info.m_restitution = solids.front()->bounciness;
    }
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    int flags = b.body->getCollisionFlags();
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.shapeless) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyTag);
    b.mass = -1; // forces applyConfig to set the mass
    applyConfig(b);
    world_->addRigidBody(b.body.get(), kGroup, kMask);
    // Bodies never sleep: contacts and triggers keep reporting, and nothing needs waking.
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    applyConfig(b); // adding a body gives it the world's gravity; put back its own
    if (!b.kinematic) {
        b.body->setLinearVelocity(bt(rb.velocity_) * b.body->getLinearFactor());
        b.body->setAngularVelocity(bt(glm::radians(rb.angularVelocity_)) * b.body->getAngularFactor());
    }
    rb.velocityDirty_ = rb.angularVelocityDirty_ = false;

    for (ColliderRec* r : b.attached) {
        r->object = std::make_unique<btCollisionObject>();
        r->object->setCollisionShape(r->shape.get());
        r->object->setWorldTransform(frame * r->local);
        r->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     (r->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        r->object->setFriction(r->friction);
        r->object->setRestitution(r->bounciness);
        r->object->setUserPointer(r);
        r->object->setUserIndex(kColliderTag);
        world_->addCollisionObject(r->object.get(), kGroup, kMask);
    }

    // Wheels make the body a raycast vehicle, unless it is kinematic (nothing to hold up).
    if (!b.wheels.empty()) {
        for (size_t i = 0; i < b.wheels.size(); ++i) {
            ColliderRec& r = *b.wheels[i];
            r.wheel = static_cast<int>(i);
            r.local = inv * colliderWorld(r);
            WheelSlot& slot = b.slots.emplace_back();
            slot.wheel = &static_cast<WheelCollider&>(*r.collider);
            slot.mount = vec(r.local.getOrigin());
        }
        if (!b.kinematic) {
            b.raycaster = std::make_unique<WheelRaycaster>(*world_, b);
            btRaycastVehicle::btVehicleTuning tuning;
            b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
            b.vehicle->setCoordinateSystem(0, 1, 2);
            for (ColliderRec* r : b.wheels) {
                auto& wc = static_cast<WheelCollider&>(*r->collider);
                btWheelInfo& w = b.vehicle->addWheel(r->local.getOrigin(), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     std::max(wc.suspensionDistance, 0.001f), std::max(wc.radius, 0.01f),
                                                     tuning, false);
                for (auto& [rec, spin] : spins)
                    if (rec == r) w.m_rotation = spin;
            }
            tuneWheels(b, engine_.time().fixedDeltaTime);
            for (int i = 0; i < b.vehicle->getNumWheels(); ++i) b.vehicle->updateWheelTransform(i, false);
        }
        for (ColliderRec* r : b.wheels) static_cast<WheelCollider&>(*r->collider).simulated_ = b.vehicle != nullptr;
    }

    b.version = o.placementVersion();
    recordVersions(b);
    b.foreignBelow = hasForeignBelow(b, o, true);
    b.foreignAt = engine_.treeChanges();
    b.foreignIds = nextId_;
    b.carryKnown = false;
    b.dirty = false;
}

bool PhysicsWorldImpl::hasForeignBelow(const BodyRec& b, const GameObject& o, bool top) const {
    for (auto& comp : o.components()) {
        if (auto* rb = dynamic_cast<const RigidBody*>(comp.get()); rb && (rb != b.rb || !top)) return true;
        if (auto* c = dynamic_cast<const Collider*>(comp.get()))
            if (auto it = colliderIndex_.find(c); it != colliderIndex_.end() && it->second->body != &b) return true;
    }
    for (auto& ch : o.children())
        if (hasForeignBelow(b, *ch, false)) return true;
    return false;
}

void PhysicsWorldImpl::applyMass(BodyRec& b) {
    RigidBody& rb = *b.rb;
    b.mass = rb.mass;
    if (b.kinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
        // Massless reads as static to Bullet, which would then skip the kinematic velocity.
        b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.inertia_ = Vec3(0);
    } else {
        const btScalar m = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (b.shapeless) inertia = btVector3(0.1f, 0.1f, 0.1f) * m; // a ball of half a metre
        else b.body->getCollisionShape()->calculateLocalInertia(m, inertia);
        b.body->setMassProps(m, inertia);
        rb.inertia_ = vec(inertia);
    }
    b.body->updateInertiaTensor();
}

void PhysicsWorldImpl::applyConfig(BodyRec& b) {
    RigidBody& rb = *b.rb;
    if (b.mass != rb.mass) applyMass(b);
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.body->setDamping(dampingOf(rb.drag), dampingOf(rb.angularDrag));
    b.constraints = rb.constraints;
    auto on = [&](RigidBody::Constraints c) { return rb.has(c) ? 0.0f : 1.0f; };
    using C = RigidBody::Constraints;
    b.body->setLinearFactor(btVector3(on(C::FreezePositionX), on(C::FreezePositionY), on(C::FreezePositionZ)));
    b.body->setAngularFactor(btVector3(on(C::FreezeRotationX), on(C::FreezeRotationY), on(C::FreezeRotationZ)));
    b.body->setLinearVelocity(b.body->getLinearVelocity() * b.body->getLinearFactor());
    b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
    b.useGravity = rb.useGravity;
    int flags = b.body->getFlags();
    if (rb.useGravity && !b.kinematic) {
        b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(bt(gravity_));
    } else {
        b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorldImpl::teleport(BodyRec& b) {
    const btTransform frame = bodyFrame(b);
    b.body->setWorldTransform(frame);
    if (b.kinematic) {
        b.motion->target = frame;
        // A hand-placed kinematic body jumps; one moved with movePosition gets a velocity.
        if (!b.rb->smoothMove_) b.body->setInterpolationWorldTransform(frame);
    } else {
        b.body->setInterpolationWorldTransform(frame);
    }
    b.rb->smoothMove_ = false;
    world_->updateSingleAabb(b.body.get());
}

void PhysicsWorldImpl::followBody(BodyRec& b) {
    if (!b.body) return;
    const btTransform& frame = b.body->getWorldTransform();
    for (ColliderRec* r : b.attached)
        if (r->object) {
            r->object->setWorldTransform(frame * r->local);
            world_->updateSingleAabb(r->object.get());
        }
}

void PhysicsWorldImpl::tuneWheels(BodyRec& b, float dt) {
    if (!b.vehicle) return;
    const float m = std::max(b.rb->mass, 1e-4f);
    for (size_t i = 0; i < b.slots.size(); ++i) {
        const WheelSlot& slot = b.slots[i];
        if (!slot.wheel) continue;
        const WheelCollider& wc = *slot.wheel;
        btWheelInfo& w = b.vehicle->getWheelInfo(static_cast<int>(i));
        const float radius = std::max(wc.radius, 0.01f);
        const float travel = std::max(wc.suspensionDistance, 0.001f);
        w.m_chassisConnectionPointCS = bt(slot.mount);
        w.m_wheelsRadius = radius;
        w.m_suspensionRestLength1 = travel;
        w.m_maxSuspensionTravelCm = travel * 100;
        w.m_suspensionStiffness = std::max(wc.suspensionSpring, 0.0f) / m;
        w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = std::max(wc.suspensionDamper, 0.0f) / m;
        w.m_frictionSlip = std::max(wc.grip, 0.0f);
        w.m_rollInfluence = std::clamp(wc.rollInfluence, 0.0f, 1.0f);
        w.m_maxSuspensionForce = m * gravity_.length() * 20 + 1000;
        w.m_steering = glm::radians(wc.steerAngle);
        const float brake = std::max(wc.brakeTorque, 0.0f);
        // Bullet ignores a wheel's brake while it drives; braking wins.
        w.m_engineForce = brake > 0 ? 0 : wc.motorTorque / radius;
        w.m_brake = brake / radius * dt;
    }
}

void PhysicsWorldImpl::readWheels(BodyRec& b, float dt) {
    // Straight after the car drove, while its wheels are at hand: nothing else touches them
    // before the world has stepped, and the write-back then needs only the slots.
    for (size_t i = 0; i < b.slots.size(); ++i) {
        WheelSlot& slot = b.slots[i];
        if (!slot.wheel) continue;
        WheelCollider& wc = *slot.wheel;
        const btWheelInfo& w = b.vehicle->getWheelInfo(static_cast<int>(i));
        // The wheel hangs where this step's ray put it (Bullet's own wheel transform lags a step).
        const btWheelInfo::RaycastInfo& ray = w.m_raycastInfo;
        slot.position = wc.position_ = vec(ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength);
        slot.steer = static_cast<float>(w.m_steering);
        slot.spin = static_cast<float>(w.m_rotation);
        wc.grounded_ = ray.m_isInContact;
        wc.groundPoint_ = vec(ray.m_contactPointWS);
        wc.groundNormal_ = vec(ray.m_contactNormalWS);
        wc.suspensionForce_ = wc.grounded_ ? static_cast<float>(std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce)) : 0.0f;
        wc.rpm_ = dt > 0 ? static_cast<float>(w.m_deltaRotation) / dt * 60 / (2 * 3.14159265f) : 0;
        visualOf(b, slot);
    }
}

void PhysicsWorldImpl::applyPending(BodyRec& b, float dt) {
    RigidBody& rb = *b.rb;
    if (b.kinematic) {
        for (auto& f : rb.force_) f = Vec3(0);
        for (auto& t : rb.torque_) t = Vec3(0);
        rb.forcesPending_ = rb.velocityDirty_ = rb.angularVelocityDirty_ = false;
        return;
    }
    btRigidBody& body = *b.body;
    if (rb.velocityDirty_) body.setLinearVelocity(bt(rb.velocity_) * body.getLinearFactor());
    if (rb.angularVelocityDirty_) body.setAngularVelocity(bt(glm::radians(rb.angularVelocity_)) * body.getAngularFactor());
    rb.velocityDirty_ = rb.angularVelocityDirty_ = false;
    if (!rb.forcesPending_) return;
    using M = RigidBody::ForceMode;
    const float m = std::max(rb.mass, 1e-4f);
    auto at = [&](const Vec3* list, M mode) { return bt(list[static_cast<int>(mode)]); };
    body.applyCentralForce(at(rb.force_, M::Force) + at(rb.force_, M::Acceleration) * m);
    body.applyCentralImpulse(at(rb.force_, M::Impulse) + at(rb.force_, M::VelocityChange) * m);
    body.applyTorque(at(rb.torque_, M::Force));
    body.applyTorqueImpulse(at(rb.torque_, M::Impulse));
    const btVector3 spin = (at(rb.torque_, M::Acceleration) * dt + at(rb.torque_, M::VelocityChange)) * (SIMD_PI / 180);
    body.setAngularVelocity(body.getAngularVelocity() + spin * body.getAngularFactor());
    for (auto& f : rb.force_) f = Vec3(0);
    for (auto& t : rb.torque_) t = Vec3(0);
    rb.forcesPending_ = false;
}

void PhysicsWorldImpl::recordVersions(BodyRec& b) {
    for (ColliderRec* r : b.colliders) {
        setSeen(*r, r->collider->object().placementVersion());
        r->center = r->collider->center;
    }
}

GameObject* PhysicsWorldImpl::visualOf(BodyRec& b, WheelSlot& slot) {
    // Looking through the reference reads its life token, which is seldom in the cache: only
    // when the field names another object or something was destroyed since the last look.
    const std::weak_ptr<const bool>& token = slot.wheel->visual.token();
    const std::uint64_t now = engine_.destructions();
    if (now != slot.visualAt || token.owner_before(slot.visualToken) || slot.visualToken.owner_before(token)) {
        GameObject* v = slot.wheel->visual.get();
        if (v != slot.visual) b.carryKnown = false;
        slot.visual = v;
        slot.visualToken = token;
        slot.visualAt = now;
    }
    return slot.visual;
}

bool PhysicsWorldImpl::visualsCarry(BodyRec& b) {
    // Reading every collider's version afresh means a walk over all its parts, seldom in the
    // cache: only needed when a placed visual has some of them on or below it, which changes
    // only with the scene's shape or a visual named anew.
    const TreeChanges at = engine_.treeChanges();
    if (b.carryKnown && at == b.carryAt) return b.visualsCarry;
    b.visualsCarry = false;
    for (ColliderRec* r : b.colliders) {
        for (const GameObject* o = &r->collider->object(); o && !b.visualsCarry; o = o->parent())
            for (const WheelSlot& w : b.slots)
                if (w.wheel && w.visual == o) {
                    b.visualsCarry = true;
                    break;
                }
        if (b.visualsCarry) break;
    }
    b.carryAt = at;
    b.carryKnown = true;
    return b.visualsCarry;
}

void PhysicsWorldImpl::writeBack(BodyRec& b) {
    // What this reads of the car's other records is asked for first, side by side: with many
    // cars those sit far apart in memory and are seldom in the cache, and their reads then wait
    // together rather than one after another.
    GameObject& o = *b.object;
    const bool driving = b.vehicle && !b.kinematic;
    constexpr size_t kBatch = 8;
    const GameObject* ups[kBatch];
    const size_t wheels = driving ? b.slots.size() : 0;
    // A slot's visual is current only while it has its wheel (see readWheels).
    auto upOf = [&](size_t i) {
        const WheelSlot& slot = b.slots[i];
        return slot.wheel && slot.visual ? slot.visual->parent() : nullptr;
    };
    for (size_t k = 0; k < std::min(kBatch, wheels); ++k) ups[k] = upOf(k);
    RigidBody& rb = *b.rb;
    const unsigned before = o.placementVersion();
    if (!b.kinematic) {
        const btTransform& t = b.body->getWorldTransform();
        const Quat q = quat(t.getRotation());
        o.setPosition(vec(t.getOrigin()) - q * b.com);
        o.setRotation(q);
    }
    rb.velocity_ = vec(b.body->getLinearVelocity());
    rb.angularVelocity_ = glm::degrees(vec(b.body->getAngularVelocity()));
    b.version = o.placementVersion();

    bool placedVisual = false;
    if (driving) {
        const Quat chassis = quat(b.body->getWorldTransform().getRotation());
        for (size_t first = 0; first < wheels; first += kBatch) {
            const size_t count = std::min(kBatch, wheels - first);
            if (first > 0)
                for (size_t k = 0; k < count; ++k) ups[k] = upOf(first + k);
            for (size_t k = 0; k < count; ++k) {
                const WheelSlot& slot = b.slots[first + k];
                if (!slot.wheel) continue;
                WheelCollider& wc = *slot.wheel;
                wc.rotation_ = chassis * glm::angleAxis(slot.steer, Vec3(0, 1, 0)) * glm::angleAxis(slot.spin, Vec3(1, 0, 0));
                GameObject* v = slot.visual;
                if (!v) continue;
                // Under a top-level car (the usual case) the local placement comes straight from
                // the car's own, without inverting its matrix for each wheel.
                if (const GameObject* up = ups[k]; up && !up->parent()) {
                    const Quat inv = glm::inverse(up->localRotation());
                    v->setLocalPosition(inv * (slot.position - up->localPosition()) / up->localScale());
                    v->setLocalRotation(inv * wc.rotation_);
                } else {
                    v->setPosition(slot.position);
                    v->setRotation(wc.rotation_);
                }
                placedVisual = true;
            }
        }
    }
    // What the body carries moved with its object: each collider's version goes up by as much,
    // without reading them all again (see seenVersion). A wheel's visual may sit above some of
    // them, and the step placed that too: then they are read afresh.
    b.carried += b.version - before;
    if (placedVisual && visualsCarry(b)) recordVersions(b);
    // Nothing of another body below it: this move is seen already, and the object leaves the
    // list at once rather than being looked through after the step.
    if (!b.foreignBelow && b.version == o.placementVersion()) engine_.unlistMove(o);
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorldImpl::touch(ColliderRec& r) {
    if (r.queued || r.dead) return;
    r.queued = true;
    dirtyColliders_.push_back(&r);
}

void PhysicsWorldImpl::touch(BodyRec& b) {
    if (b.queued || b.dead) return;
    b.queued = true;
    dirtyBodies_.push_back(&b);
}

void PhysicsWorldImpl::markRebuild(BodyRec& b) {
    b.dirty = true;
    touch(b);
}

PhysicsWorldImpl::Role PhysicsWorldImpl::roleOf(const Component& c) const {
    // By the registered type rather than a cast: a moved car walks all its parts each frame.
    if (!colliderType_) {
        colliderType_ = engine_.types().find(std::type_index(typeid(Collider)));
        bodyType_ = engine_.types().find(std::type_index(typeid(RigidBody)));
    }
    if (colliderType_ && bodyType_) {
        if (&c.type() == bodyType_) return Role::Body;
        for (const TypeInfo* t = &c.type(); t; t = t->base) {
            if (t == colliderType_) return Role::Collider;
            if (t == bodyType_) return Role::Body;
        }
        return Role::Other;
    }
    if (dynamic_cast<const Collider*>(&c)) return Role::Collider;
    return dynamic_cast<const RigidBody*>(&c) ? Role::Body : Role::Other;
}

void PhysicsWorldImpl::touchTree(const GameObject& o) {
    for (auto& comp : o.components()) {
        const Role role = roleOf(*comp);
        if (role == Role::Collider) {
            if (void* rec = static_cast<const Collider&>(*comp).rec_) touch(*static_cast<ColliderRec*>(rec));
        } else if (role == Role::Body) {
            if (void* rec = static_cast<const RigidBody&>(*comp).rec_) touch(*static_cast<BodyRec*>(rec));
        }
    }
    for (auto& ch : o.children()) touchTree(*ch);
}

bool PhysicsWorldImpl::ownsAllBelow(BodyRec& b) {
    // Known while nothing joined the world and the scene kept its shape since it was last worked
    // out; else worked out afresh, once.
    const TreeChanges at = engine_.treeChanges();
    if (at != b.foreignAt || nextId_ != b.foreignIds) {
        b.foreignBelow = hasForeignBelow(b, b.rb->object(), true);
        b.foreignAt = at;
        b.foreignIds = nextId_;
    }
    return !b.foreignBelow;
}

PhysicsWorldImpl::BodyRec* PhysicsWorldImpl::bodyOn(const GameObject& o) const {
    for (auto& comp : o.components())
        if (roleOf(*comp) == Role::Body) return static_cast<BodyRec*>(static_cast<const RigidBody&>(*comp).rec_);
    return nullptr;
}

void PhysicsWorldImpl::gatherMoves() {
    engine_.takeMovedObjects(moved_);
    for (GameObject* o : moved_) {
        // A moved car whose parts below hold only its own colliders touches those from its list,
        // without a walk of its dozens of parts.
        BodyRec* b = bodyOn(*o);
        if (b && b->body && !b->dirty && !b->dead && ownsAllBelow(*b)) {
            touch(*b);
            for (ColliderRec* r : b->colliders) touch(*r);
        } else {
            touchTree(*o);
        }
    }
    moved_.clear();
}

void PhysicsWorldImpl::gatherWrittenBack() {
    // What the step placed besides bodies that took themselves off the list (see writeBack): a
    // body with another one below it, wheel visuals with colliders on or below them.
    engine_.takeMovedObjects(moved_);
    for (GameObject* o : moved_) {
        BodyRec* b = bodyOn(*o);
        if (b && b->body && !b->foreignBelow && b->version == o->placementVersion()) continue;
        touchTree(*o);
    }
    moved_.clear();
}

void PhysicsWorldImpl::colliderReshaped(const Collider& c) {
    if (c.rec_) touch(*static_cast<ColliderRec*>(c.rec_));
}

void PhysicsWorldImpl::syncCollider(ColliderRec& r) {
    Collider& c = *r.collider;
    const unsigned v = c.object().placementVersion();
    // A new centre moves the shape as a new placement would.
    const bool moved = v != seenVersion(r) || c.center != r.center;
    r.center = c.center;
    if (!r.resolved || moved) {
        BodyRec* owner = findOwner(c);
        if (!r.resolved || owner != r.body) {
            detach(r);
            attach(r, owner);
        }
        r.resolved = true;
    }
    BodyRec* b = r.body;
    const bool changed = c.isTrigger != r.trigger || c.friction != r.friction || c.bounciness != r.bounciness ||
                         !r.keyValid || c.shapeKey() != r.key;
    if (b) {
        touch(*b);
        if (changed && r.role != ColliderRec::Role::None) b->dirty = true;
        if (!moved || b->dirty || r.role == ColliderRec::Role::None || r.role == ColliderRec::Role::Ignored) {
            setSeen(r, v);
            return;
        }
        const btTransform local = bodyFrame(*b).inverse() * colliderWorld(r);
        if (!nearlyEqual(local, r.local)) {
            r.local = local;
            if (r.role == ColliderRec::Role::Child) {
                if (b->solo) b->dirty = true;
                else if (b->compound && r.child >= 0) {
                    b->compound->updateChildTransform(r.child, local, true);
                    if (b->body) world_->updateSingleAabb(b->body.get());
                }
            }
            if (r.role == ColliderRec::Role::Attached) b->attachedMoved = true;
            // Wheels pick their new mounts up in tuneWheels.
            if (r.role == ColliderRec::Role::Wheel && r.wheel >= 0 && r.wheel < static_cast<int>(b->slots.size()))
                b->slots[static_cast<size_t>(r.wheel)].mount = vec(local.getOrigin());
        }
        setSeen(r, v);
    } else if (r.role == ColliderRec::Role::Static || r.role == ColliderRec::Role::Ignored) {
        if (changed) {
            buildStatic(r);
        } else if (moved && r.object) {
            r.object->setWorldTransform(colliderWorld(r));
            world_->updateSingleAabb(r.object.get());
        }
        setSeen(r, v);
    }
}

bool PhysicsWorldImpl::switchKinematic(BodyRec& b) {
    // In place, so that a car held still for a moment (its upright reset) costs no new body.
    // A concave mesh changes its shape with the switch, and a car first built kinematic has no
    // wheels to drive yet: those are rebuilt.
    RigidBody& rb = *b.rb;
    const bool kinematic = rb.isKinematic;
    if (!b.body || !b.motion || (!kinematic && !b.wheels.empty() && !b.vehicle)) return false;
    for (const ColliderRec* r : b.colliders)
        if (r->collider->kind() == Collider::Kind::Mesh && !static_cast<const MeshCollider&>(*r->collider).convex) return false;
    btRigidBody& body = *b.body;
    if (!b.kinematic) { // the velocity it had, for when it moves again
        rb.velocity_ = vec(body.getLinearVelocity());
        rb.angularVelocity_ = glm::degrees(vec(body.getAngularVelocity()));
    }
    b.kinematic = kinematic;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.clearForces();
    b.mass = -1; // forces applyConfig to set the mass
    applyConfig(b);
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setLinearVelocity(bt(rb.velocity_) * body.getLinearFactor());
        body.setAngularVelocity(bt(glm::radians(rb.angularVelocity_)) * body.getAngularFactor());
    }
    rb.velocityDirty_ = rb.angularVelocityDirty_ = false;
    for (ColliderRec* r : b.wheels)
        if (r) static_cast<WheelCollider&>(*r->collider).simulated_ = b.vehicle && !kinematic;
    // Placed where its object is now, then its pairs drawn afresh through the pair filter, which
    // keeps kinematic bodies away from static shapes: moving its box away and back makes the
    // broadphase look for them again.
    const btTransform frame = bodyFrame(b);
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    if (kinematic) b.motion->target = frame;
    body.setMotionState(kinematic ? b.motion.get() : nullptr);
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    world_->getPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher_.get());
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(frame, lo, hi);
    const btVector3 away(1e6f, 1e6f, 1e6f);
    broadphase_->setAabb(proxy, lo + away, hi + away, dispatcher_.get());
    world_->updateSingleAabb(&body);
    b.version = ~rb.object().placementVersion(); // teleported by the caller
    touch(b);
    return true;
}

void PhysicsWorldImpl::syncBody(BodyRec& b, bool stepping, float dt) {
    RigidBody& rb = *b.rb;
    if (!b.dirty && (rb.automaticCenterOfMass_ != b.autoCom ||
                     (!rb.automaticCenterOfMass_ && rb.centerOfMass_ != b.fixedCom)))
        b.dirty = true;
    bool moved = false;
    if (!b.dirty && rb.isKinematic != b.kinematic && !switchKinematic(b)) b.dirty = true;
    if (b.dirty) {
        rebuildBody(b);
        moved = true;
    } else {
        if (rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag || rb.useGravity != b.useGravity ||
            rb.constraints != b.constraints)
            applyConfig(b);
        if (b.queued && rb.object().placementVersion() != b.version) {
            teleport(b);
            b.version = rb.object().placementVersion();
            moved = true;
        }
    }
    // Attached shapes follow a body the step moved when it writes back; here only hand moves.
    if (moved || b.attachedMoved) followBody(b);
    b.attachedMoved = false;
    if (stepping) applyPending(b, dt); // wheels are tuned as each car drives (see step)
}

void PhysicsWorldImpl::sync(bool stepping, float dt) {
    gatherMoves();
    for (ColliderRec* r : polled_) touch(*r);
    // In the order the colliders joined, whatever order they moved in, so that every run builds
    // its bodies the same.
    std::sort(dirtyColliders_.begin(), dirtyColliders_.end(),
              [](const ColliderRec* x, const ColliderRec* y) { return x->id < y->id; });
    if (stepping) {
        for (ColliderRec* r : dirtyColliders_)
            if (!r->dead) syncCollider(*r);
        // Once a step the bodies' own settings, which are not tracked, are compared too.
        vehicles_.clear();
        for (auto& up : bodies_) {
            BodyRec& b = *up;
            if (b.dead) continue;
            syncBody(b, true, dt);
            if (!b.body) continue;
            b.preLinear = b.body->getLinearVelocity();
            b.preAngular = b.body->getAngularVelocity();
            b.preCom = b.body->getCenterOfMassPosition();
            if (b.vehicle && !b.kinematic) vehicles_.push_back(&b);
        }
    } else {
        // syncCollider may queue bodies but never colliders.
        for (ColliderRec* r : dirtyColliders_)
            if (!r->dead) syncCollider(*r);
        for (BodyRec* b : dirtyBodies_)
            if (!b->dead) syncBody(*b, false, 0);
    }
    for (ColliderRec* r : dirtyColliders_) r->queued = false;
    for (BodyRec* b : dirtyBodies_) b->queued = false;
    dirtyColliders_.clear();
    dirtyBodies_.clear();
}

void PhysicsWorldImpl::prepareQueries() { sync(false, 0); }

void PhysicsWorldImpl::step(float dt, std::vector<ContactEvent>& events) {
    // Only here: records of colliders that left stay readable until the contact events of the
    // last step have been handed out and queries between steps are done.
    compact();
    sync(true, dt);
    // Wheels push the chassis before the world steps rather than after (where Bullet runs its
    // actions): the same sequence of steps, but a car at rest then reads a velocity of zero
    // instead of the next step's suspension push.
    // Each car's wheels are tuned just before it drives, while its wheel records are at hand.
    for (BodyRec* b : vehicles_) {
        tuneWheels(*b, dt);
        b->vehicle->updateVehicle(dt);
        readWheels(*b, dt);
    }
    world_->stepSimulation(dt, 0, dt);
    gatherMoves();
    for (auto& up : bodies_) {
        BodyRec& b = *up;
        if (b.dead || !b.body) continue;
        writeBack(b);
        if (b.hasAttached) followBody(b);
    }
    gatherWrittenBack();
    collectContacts(events);
}

// ---- contacts -----------------------------------------------------------------------------------

bool PhysicsWorldImpl::byShapeIndex(const btCollisionObject* o) {
    if (o->getUserIndex() != kBodyTag) return false;
    return !static_cast<const BodyRec*>(o->getUserPointer())->solo;
}

PhysicsWorldImpl::ColliderRec* PhysicsWorldImpl::recOf(const btCollisionObject* o, int index) const {
    if (o->getUserIndex() == kColliderTag) {
        auto* r = static_cast<ColliderRec*>(o->getUserPointer());
        return r->dead ? nullptr : r;
    }
    if (o->getUserIndex() != kBodyTag) return nullptr;
    auto* b = static_cast<const BodyRec*>(o->getUserPointer());
    if (b->dead || b->shapeless) return nullptr;
    if (b->solo) return b->solid;
    if (b->children.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(b->children.size())) return nullptr;
    return b->children[static_cast<size_t>(index)];
}

btVector3 PhysicsWorldImpl::velocityAt(const ColliderRec& r, const btVector3& p) const {
    const BodyRec* b = r.body;
    if (!b || !b->body) return {0, 0, 0};
    if (b->kinematic) return b->body->getVelocityInLocalPoint(p - b->body->getCenterOfMassPosition());
    return b->preLinear + b->preAngular.cross(p - b->preCom);
}

bool PhysicsWorldImpl::pairWanted(const btCollisionObject* a, const btCollisionObject* b) {
    struct Side {
        const BodyRec* body = nullptr;
        bool trigger = false, shapeless = false, dynamic = false, known = false;
    };
    auto sideOf = [](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kBodyTag) {
            const auto* rec = static_cast<const BodyRec*>(o->getUserPointer());
            s = {rec, false, rec->shapeless, !rec->kinematic, true};
        } else if (o->getUserIndex() == kColliderTag) {
            const auto* rec = static_cast<const ColliderRec*>(o->getUserPointer());
            const BodyRec* body = rec->role == ColliderRec::Role::Attached ? rec->body : nullptr;
            s = {body, rec->trigger, false, body && !body->kinematic, true};
        }
        return s;
    };
    const Side sa = sideOf(a), sb = sideOf(b);
    if (!sa.known || !sb.known || sa.shapeless || sb.shapeless) return false;
    if (sa.body && sa.body == sb.body) return false;
    if (sa.trigger || sb.trigger) return sa.body || sb.body;
    return sa.dynamic || sb.dynamic;
}

bool PhysicsWorldImpl::belongsTo(const btCollisionObject* o, const BodyRec* body) {
    if (o->getUserIndex() == kBodyTag) return o->getUserPointer() == body;
    if (o->getUserIndex() == kColliderTag) return static_cast<const ColliderRec*>(o->getUserPointer())->body == body;
    return false;
}

void PhysicsWorldImpl::collectContacts(std::vector<ContactEvent>& events) {
    // Every touching point, then sorted into one entry a pair: the lists keep their storage from
    // step to step, so a steady world collects its contacts without allocating.
    points_.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Only a body of several shapes needs each point's shape index to tell its collider.
        ColliderRec* fixed0 = byShapeIndex(o0) ? nullptr : recOf(o0, -1);
        ColliderRec* fixed1 = byShapeIndex(o1) ? nullptr : recOf(o1, -1);
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRec* r0 = fixed0 ? fixed0 : recOf(o0, pt.m_index0);
            ColliderRec* r1 = fixed1 ? fixed1 : recOf(o1, pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            const bool trigger = r0->trigger || r1->trigger;
            if (pt.getDistance() > (trigger ? 0 : kContactSlop)) continue;
            // The pair is keyed by the lower id first; the contact is seen from that side.
            const bool swap = r0->id > r1->id;
            ColliderRec* a = swap ? r1 : r0;
            ColliderRec* b = swap ? r0 : r1;
            // normalWorldOnB points from body 1 towards body 0.
            const btVector3 normalTowardsA = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            const PairKey key{a->id, b->id, trigger};
            const Vec3 impulse = trigger ? Vec3(0) : vec(normalTowardsA * pt.getAppliedImpulse());
            // The points of one pair mostly come in a row: they add to the entry already there.
            if (!points_.empty() && points_.back().key == key) {
                points_.back().contact.impulse += impulse;
                continue;
            }
            const btVector3 p = pt.getPositionWorldOnB();
            TouchPoint& t = points_.emplace_back();
            t.key = key;
            t.contact.point = vec(p);
            t.contact.normal = vec(normalTowardsA);
            t.contact.relativeVelocity = vec(velocityAt(*a, p) - velocityAt(*b, p));
            t.contact.impulse = Vec3(0) + impulse;
            t.contact.recA = a;
            t.contact.recB = b;
            // Asked here, while the records are at hand, for delivery to pass deaf sides over.
            t.contact.deaf = deafSides(a, b);
        }
    }
    // Into key order (equal keys as Bullet listed them), by the last step's order when Bullet
    // listed the very same pairs.
    bool same = listed_.size() == points_.size();
    for (size_t i = 0; same && i < points_.size(); ++i) same = listed_[i] == points_[i].key;
    if (!same) {
        listed_.resize(points_.size());
        sorted_.resize(points_.size());
        for (size_t i = 0; i < points_.size(); ++i) {
            listed_[i] = points_[i].key;
            sorted_[i] = static_cast<std::uint32_t>(i);
        }
        std::sort(sorted_.begin(), sorted_.end(), [&](std::uint32_t x, std::uint32_t y) {
            return listed_[x] < listed_[y] || (!(listed_[y] < listed_[x]) && x < y);
        });
    }
    // A pair touching at several points: where and how fast at the first, the impulses summed.
    touching_.clear();
    for (std::uint32_t i : sorted_) {
        const TouchPoint& t = points_[i];
        if (!touching_.empty() && !(touching_.back().first < t.key)) {
            touching_.back().second.impulse += t.contact.impulse;
            continue;
        }
        touching_.emplace_back(t.key, t.contact);
    }

    // Both lists are in key order: walk them side by side.
    auto was = contacts_.begin();
    for (auto& [key, c] : touching_) {
        while (was != contacts_.end() && was->first < key) ++was;
        const bool stay = was != contacts_.end() && !(key < was->first);
        const EventKind kind = key.trigger ? (stay ? EventKind::TriggerStay : EventKind::TriggerEnter)
                                           : (stay ? EventKind::CollisionStay : EventKind::CollisionEnter);
        events.push_back({kind, c.deaf, key.a, key.b, c.recA, c.recB, c.point, c.normal, c.relativeVelocity, c.impulse});
    }
    auto is = touching_.begin();
    for (auto& [key, c] : contacts_) {
        while (is != touching_.end() && is->first < key) ++is;
        if (is == touching_.end() || key < is->first)
            events.push_back({key.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, deafSides(c.recA, c.recB),
                              key.a, key.b, c.recA, c.recB, c.point, c.normal, Vec3(0), Vec3(0)});
    }
    contacts_.swap(touching_);
    listedAt_ = engine_.additions();
}

std::uint8_t PhysicsWorldImpl::deafSides(const ColliderRec* a, const ColliderRec* b) const {
    auto deaf = [this](const ColliderRec* r) { return !mayHear(r, false) && (!r->body || !mayHear(r, true)); };
    return static_cast<std::uint8_t>((deaf(a) ? 1 : 0) | (deaf(b) ? 2 : 0));
}

bool PhysicsWorldImpl::stillDeaf(const ContactEvent& e, int side) const {
    return (e.deaf >> side & 1) && engine_.additions() == listedAt_;
}

void PhysicsWorldImpl::forgetPairs(std::uint64_t id) {
    std::erase_if(contacts_, [id](const auto& e) { return e.first.a == id || e.first.b == id; });
}

Collider* PhysicsWorldImpl::colliderById(std::uint64_t id, RigidBody** body) const {
    auto it = colliderIds_.find(id);
    if (it == colliderIds_.end()) return nullptr;
    if (body) *body = it->second->body ? it->second->body->rb : nullptr;
    return it->second->collider;
}

Collider* PhysicsWorldImpl::live(const ColliderRec* r, RigidBody** body) const {
    if (!r || r->dead) return nullptr;
    if (body) *body = r->body ? r->body->rb : nullptr;
    return r->collider;
}

bool PhysicsWorldImpl::mayHear(const ColliderRec* r, bool bodySide) const {
    // Parts only ever lose handlers by going away, so a "no" holds while nothing was added.
    if (r->dead || (bodySide && !r->body)) return true; // left during this delivery: the caller looks again
    const std::uint64_t now = engine_.additions();
    std::uint64_t& deafAt = bodySide ? r->body->deafAt : r->deafAt;
    if (deafAt == now) return false;
    const GameObject& o = bodySide ? r->body->rb->object() : r->collider->object();
    for (auto& c : o.components())
        if (c->type().hearsContacts) return true;
    deafAt = now;
    return false;
}

RigidBody* PhysicsWorldImpl::bodyOf(const Collider& c) const {
    const auto* r = static_cast<const ColliderRec*>(c.rec_);
    return r && r->body ? r->body->rb : nullptr;
}

// ---- queries ------------------------------------------------------------------------------------

bool PhysicsWorldImpl::pointInside(const ColliderRec& r, const btVector3& p) const {
    btTransform t;
    if (r.role == ColliderRec::Role::Child && r.body && r.body->body) t = r.body->body->getWorldTransform() * r.local;
    else if (r.object) t = r.object->getWorldTransform();
    else return false;
    const btVector3 lp = t.invXform(p);
    const btCollisionShape* s = r.shape.get();
    if (!s) return false;
    constexpr btScalar eps = 1e-4f;
    switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
        return std::abs(lp.x()) <= h.x() + eps && std::abs(lp.y()) <= h.y() + eps && std::abs(lp.z()) <= h.z() + eps;
    }
    case SPHERE_SHAPE_PROXYTYPE: return lp.length() <= static_cast<const btSphereShape*>(s)->getRadius() + eps;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* cap = static_cast<const btCapsuleShape*>(s);
        const int axis = cap->getUpAxis();
        btVector3 q = lp;
        q[axis] -= std::clamp(lp[axis], -cap->getHalfHeight(), cap->getHalfHeight());
        return q.length() <= cap->getRadius() + eps;
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
        // Inside when on the inner side of every face of the hull's box of support points.
        const auto* hull = static_cast<const btConvexHullShape*>(s);
        for (int i = 0; i < 3; ++i)
            for (btScalar sign : {btScalar(1), btScalar(-1)}) {
                btVector3 dir(0, 0, 0);
                dir[i] = sign;
                if (lp.dot(dir) > hull->localGetSupportingVertexWithoutMargin(dir).dot(dir) + eps) return false;
            }
        // Then check along the direction towards the point itself.
        const btScalar len = lp.length();
        if (len < eps) return true;
        const btVector3 dir = lp / len;
        return len <= hull->localGetSupportingVertexWithoutMargin(dir).dot(dir) + eps;
    }
    default: return false; // triangle meshes and planes have no inside
    }
}

bool PhysicsWorldImpl::castRay(const Vec3& origin, const Vec3& direction, float maxDistance, bool hitTriggers,
                               bool nearestOnly, Vec3& dir, float& reach) {
    rayFound_.clear();
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    prepareQueries();
    dir = direction / len;
    reach = std::min(maxDistance, kMaxRay);
    const btVector3 from = bt(origin), to = bt(origin + dir * reach);

    struct Callback : btCollisionWorld::RayResultCallback {
        const PhysicsWorldImpl* world;
        btVector3 from;
        bool triggers, nearest;
        std::vector<RayFound>* found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kBodyTag) return !static_cast<const BodyRec*>(o->getUserPointer())->shapeless;
            if (o->getUserIndex() == kColliderTag)
                return triggers || !static_cast<const ColliderRec*>(o->getUserPointer())->trigger;
            return false;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRec* rec = world->recOf(r.m_collisionObject, index);
            if (!rec || (rec->trigger && !triggers) || world->pointInside(*rec, from)) return m_closestHitFraction;
            const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            found->push_back({rec, r.m_hitFraction, n.normalized(), found->size()});
            if (nearest) {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
            }
            return m_closestHitFraction;
        }
    } cb;
    cb.world = this;
    cb.from = from;
    cb.triggers = hitTriggers;
    cb.nearest = nearestOnly;
    cb.found = &rayFound_;
    world_->rayTest(from, to, cb);
    // Nearest first, equals in the order Bullet found them (a sort that needs no buffer).
    std::sort(rayFound_.begin(), rayFound_.end(), [](const RayFound& a, const RayFound& b) {
        return a.fraction < b.fraction || (a.fraction == b.fraction && a.order < b.order);
    });
    return true;
}

RaycastHit PhysicsWorldImpl::hitOf(const RayFound& f, const Vec3& origin, const Vec3& dir, float reach) const {
    RaycastHit h;
    h.collider = f.rec->collider;
    h.object = &f.rec->collider->object();
    h.rigidBody = f.rec->body ? f.rec->body->rb : nullptr;
    h.distance = static_cast<float>(f.fraction) * reach;
    h.point = origin + dir * h.distance;
    h.normal = vec(f.normal);
    return h;
}

std::vector<RaycastHit> PhysicsWorldImpl::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  bool hitTriggers, bool nearestOnly) {
    std::vector<RaycastHit> out;
    Vec3 dir(0);
    float reach = 0;
    if (!castRay(origin, direction, maxDistance, hitTriggers, nearestOnly, dir, reach)) return out;
    for (const RayFound& f : rayFound_) {
        if (!out.empty() && nearestOnly) break;
        // A collider is reported once, at its nearest point.
        if (std::any_of(out.begin(), out.end(), [&](const RaycastHit& h) { return h.collider == f.rec->collider; })) continue;
        out.push_back(hitOf(f, origin, dir, reach));
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorldImpl::nearestHit(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                       bool hitTriggers) {
    Vec3 dir(0);
    float reach = 0;
    if (!castRay(origin, direction, maxDistance, hitTriggers, true, dir, reach) || rayFound_.empty()) return std::nullopt;
    return hitOf(rayFound_.front(), origin, dir, reach);
}

std::vector<Collider*> PhysicsWorldImpl::overlapSphere(const Vec3& center, float radius, bool hitTriggers) {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    prepareQueries();
    btSphereShape ball(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const PhysicsWorldImpl* world;
        const btCollisionObject* probe;
        bool triggers;
        std::vector<ColliderRec*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o->getUserIndex() == kBodyTag || o->getUserIndex() == kColliderTag;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            if (cp.getDistance() > 0) return 0;
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderRec* rec = world->recOf(o, firstIsProbe ? i1 : i0);
            if (rec && (triggers || !rec->trigger) && std::find(found.begin(), found.end(), rec) == found.end())
                found.push_back(rec);
            return 0;
        }
    } cb;
    cb.world = this;
    cb.probe = &probe;
    cb.triggers = hitTriggers;
    world_->contactTest(&probe, cb);
    for (ColliderRec* r : cb.found) out.push_back(r->collider);
    return out;
}

// ---- world settings -----------------------------------------------------------------------------

Vec3 PhysicsWorldImpl::gravity() const { return gravity_; }

void PhysicsWorldImpl::setGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(bt(g));
    for (auto& b : bodies_)
        if (!b->dead && b->body && b->useGravity && !b->kinematic) b->body->setGravity(bt(g));
}

int PhysicsWorldImpl::bodyCount() const { return static_cast<int>(bodyIndex_.size()); }

int PhysicsWorldImpl::colliderCount() const { return static_cast<int>(colliderIndex_.size()); }

int PhysicsWorldImpl::shapeCount() const {
    std::vector<const btCollisionShape*> shapes;
    for (const auto& r : colliders_)
        if (!r->dead && r->shape) shapes.push_back(r->shape.get());
    std::sort(shapes.begin(), shapes.end());
    return static_cast<int>(std::unique(shapes.begin(), shapes.end()) - shapes.begin());
}

} // namespace sc
