#pragma once
// Private to the platform's physics sources: the Bullet world and what ties it to the scene.
// Game code never sees this header; it talks to PhysicsSystem and the components.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"

namespace sc {

class Engine;
class PhysicsSystem;
class WheelCollider;

class PhysicsWorldImpl {
public:
    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

    // One contact event for the pair of colliders `a` and `b` (ids), seen from `a`: the normal
    // points from b towards a, the relative velocity is a's minus b's, the impulse is the one
    // applied to a.
    struct ColliderRec;
    struct ContactEvent {
        EventKind kind = EventKind::TriggerEnter;
        // The sides (1: a, 2: b) none of whose parts had contact handlers when the step listed
        // the event (see stillDeaf).
        std::uint8_t deaf = 0;
        std::uint64_t a = 0, b = 0;
        // The records of a and b, which stay readable until the next step (see live()).
        const ColliderRec* recA = nullptr;
        const ColliderRec* recB = nullptr;
        Vec3 point{0};
        Vec3 normal{0, 1, 0};
        Vec3 relativeVelocity{0};
        Vec3 impulse{0};
    };

    struct BodyRec;
    struct WheelSlot;

    PhysicsWorldImpl(Engine& engine, PhysicsSystem& system);
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    void addCollider(Collider& c);
    // Takes the collider out of the world. Each contact it had ends: `ended` gets one exit event
    // per pair, seen from the collider that stays (`a`), for its side to hear.
    void removeCollider(Collider& c, std::vector<ContactEvent>& ended);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);

    // Syncs the scene into the world, advances it by dt, writes placements back and lists the
    // contact events of this step.
    void step(float dt, std::vector<ContactEvent>& events);
    // Brings shapes and placements up to date for a query between steps.
    void prepareQueries();

    // The collider with that id while it is in the world, else nullptr.
    // `body`, when given, gets the body it belongs to (nullptr when static).
    Collider* colliderById(std::uint64_t id, RigidBody** body = nullptr) const;
    // The collider of a record while it is in the world, else nullptr; `body` as for colliderById.
    // A record stays readable from the step that made it until the next step.
    Collider* live(const ColliderRec* r, RigidBody** body = nullptr) const;
    // The body a collider belongs to in the world, nullptr when static or unknown.
    RigidBody* bodyOf(const Collider& c) const;
    // Whether a part of the collider's object (or, with `bodySide`, of its body's object) has
    // contact handlers. A "no" is remembered until something is added to the scene, so that
    // contacts between parts without handlers cost no walk of their objects.
    bool mayHear(const ColliderRec* r, bool bodySide) const;
    // Whether neither the collider's object nor its body's on that side (0: a, 1: b) of an event
    // of the last step can hear it: known from the listing while nothing was added since, so
    // that a contact between parts without handlers is passed over without a look at them.
    bool stillDeaf(const ContactEvent& e, int side) const;

    std::vector<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance, bool hitTriggers,
                                    bool nearestOnly);
    // The nearest hit alone, without building a list.
    std::optional<RaycastHit> nearestHit(const Vec3& origin, const Vec3& direction, float maxDistance, bool hitTriggers);
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, bool hitTriggers);
    // A shape field of the collider was written.
    void colliderReshaped(const Collider& c);

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    int bodyCount() const;
    int colliderCount() const;
    // Bullet shapes the colliders use between them (colliders of one measure share one).
    int shapeCount() const;

    // For the pair filter and the wheel rays.
    static bool pairWanted(const btCollisionObject* a, const btCollisionObject* b);
    static bool belongsTo(const btCollisionObject* o, const BodyRec* body);

private:
    struct PairKey {
        std::uint64_t a = 0, b = 0;
        bool trigger = false;
        bool operator<(const PairKey& o) const {
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            return trigger < o.trigger;
        }
        bool operator==(const PairKey&) const = default;
    };
    struct Contact {
        Vec3 point{0}, normal{0, 1, 0}, relativeVelocity{0}, impulse{0};
        const ColliderRec* recA = nullptr;
        const ColliderRec* recB = nullptr;
        std::uint8_t deaf = 0; // as in ContactEvent, as of listedAt_
    };
    struct TouchPoint {
        PairKey key;
        Contact contact;
    };

    // One collider a ray touched, as Bullet reported it.
    struct RayFound {
        ColliderRec* rec = nullptr;
        btScalar fraction = 0;
        btVector3 normal{0, 0, 0};
        size_t order = 0;
    };
    // Casts into rayFound_, sorted nearest first; false for a ray of no length or reach.
    bool castRay(const Vec3& origin, const Vec3& direction, float maxDistance, bool hitTriggers, bool nearestOnly,
                 Vec3& dir, float& reach);
    RaycastHit hitOf(const RayFound& f, const Vec3& origin, const Vec3& dir, float reach) const;
    void sync(bool stepping, float dt);
    void syncCollider(ColliderRec& r);
    void syncBody(BodyRec& b, bool stepping, float dt);
    bool switchKinematic(BodyRec& b);
    // Change tracking: what moved or changed since the last sync waits in the dirty lists, so
    // that a query compares only those.
    void touch(ColliderRec& r);
    void touch(BodyRec& b);
    void markRebuild(BodyRec& b);
    void touchTree(const GameObject& o);
    enum class Role { Collider, Body, Other };
    Role roleOf(const Component& c) const;
    // The record of the object's own body, if it has one.
    BodyRec* bodyOn(const GameObject& o) const;
    void gatherMoves();
    void gatherWrittenBack();
    bool hasForeignBelow(const BodyRec& b, const GameObject& o, bool top) const;
    // Whether every collider and body on or below the body's object is its own.
    bool ownsAllBelow(BodyRec& b);
    void compact();
    BodyRec* findOwner(const Collider& c) const;
    void detach(ColliderRec& r);
    void attach(ColliderRec& r, BodyRec* owner);
    void rebuildBody(BodyRec& b);
    void removeBodyFromWorld(BodyRec& b);
    void buildStatic(ColliderRec& r);
    void removeOwnObject(ColliderRec& r);
    bool ensureShape(ColliderRec& r, bool hull);
    void applyConfig(BodyRec& b);
    void applyMass(BodyRec& b);
    void teleport(BodyRec& b);
    void followBody(BodyRec& b);
    void tuneWheels(BodyRec& b, float dt);
    void readWheels(BodyRec& b, float dt);
    void applyPending(BodyRec& b, float dt);
    void writeBack(BodyRec& b);
    GameObject* visualOf(BodyRec& b, WheelSlot& slot);
    void recordVersions(BodyRec& b);
    bool visualsCarry(BodyRec& b);
    void collectContacts(std::vector<ContactEvent>& events);
    std::uint8_t deafSides(const ColliderRec* a, const ColliderRec* b) const;
    void forgetPairs(std::uint64_t id);
    ColliderRec* recOf(const btCollisionObject* o, int index) const;
    // Whether a point's shape index is needed to tell which collider of the object it touches.
    static bool byShapeIndex(const btCollisionObject* o);
    btTransform colliderWorld(const ColliderRec& r) const;
    btTransform bodyFrame(const BodyRec& b) const;
    bool pointInside(const ColliderRec& r, const btVector3& p) const;
    btVector3 velocityAt(const ColliderRec& r, const btVector3& p) const;
    void logError(const Component& c, const std::string& what) const;

    Engine& engine_;
    PhysicsSystem& system_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btSphereShape> placeholder_; // the stand-in shape of a body without solid colliders
    // Boxes, balls and capsules of the same measures in world units use one Bullet shape, as
    // Bullet allows: fewer shapes for the step to read. A shared shape is never changed; a
    // collider whose measures change takes another, so no other collider moves with it.
    struct SharedKey {
        int kind = 0, axis = 0;
        std::uint32_t a = 0, b = 0, c = 0, d = 0; // the measures' exact bits
        auto operator<=>(const SharedKey&) const = default;
    };
    std::map<SharedKey, std::weak_ptr<btCollisionShape>> sharedShapes_;
    size_t sharedPruneAt_ = 64;
    std::shared_ptr<btCollisionShape> sharedShape(const Collider::ShapeKey& key);

    // In the order they joined, so that every run steps the same.
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::unordered_map<const Collider*, ColliderRec*> colliderIndex_;
    std::unordered_map<std::uint64_t, ColliderRec*> colliderIds_;
    std::unordered_map<const RigidBody*, BodyRec*> bodyIndex_;
    mutable const TypeInfo* colliderType_ = nullptr;
    mutable const TypeInfo* bodyType_ = nullptr;
    std::vector<GameObject*> moved_; // taken from the engine, kept for its storage
    std::vector<ColliderRec*> dirtyColliders_;
    std::vector<BodyRec*> dirtyBodies_;
    std::vector<BodyRec*> vehicles_; // the driving ones this step, in body order
    std::vector<ColliderRec*> polled_; // compared before every query
    std::uint64_t nextId_ = 1;
    bool needsCompact_ = false;
    // The pairs in touch after the last step, in key order; the two scratch lists are kept only
    // for their storage.
    std::vector<std::pair<PairKey, Contact>> contacts_, touching_;
    std::vector<TouchPoint> points_;
    // The pairs of the last step in the order Bullet listed them, and that order sorted: while
    // Bullet lists the same pairs again, as it does for a world at rest, no sort is needed.
    std::vector<PairKey> listed_;
    std::vector<std::uint32_t> sorted_;
    std::uint64_t listedAt_ = ~std::uint64_t(0); // the scene's additions when contacts were last listed
    std::vector<RayFound> rayFound_; // kept for its storage
    // rebuildBody's lists, kept for their storage.
    std::vector<std::pair<const ColliderRec*, btScalar>> rebuildSpins_;
    std::vector<ColliderRec*> rebuildSolids_;
    Vec3 gravity_{0, -9.81f, 0};
};

} // namespace sc
