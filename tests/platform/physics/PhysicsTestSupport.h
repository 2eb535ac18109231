/*
 * Builds objects, box colliders and contact recorders inside a real engine, steps it by whole
 * frames and lets a test ask what touched what, and in which order. The recorders append to one
 * list through a static pointer that the fixture sets and clears, so entries from different
 * objects share a single timeline. A test sets up its scene, runs time forward, then reads the
 * list by count or by position.
 */
#pragma once
// A small physics world for the physics, vehicle and waypoint tests.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/PlatformTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace sc::test {

// Records the contact events its object receives as "label:event:other-object".
class ContactProbe : public Component {
public:
    // Null outside a fixture's lifetime; note() then writes nothing, while collisions still fills.
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    std::vector<Collision> collisions;

    void note(const std::string& what, const Collider& other) {
        if (journal) journal->push_back(label + ":" + what + ":" + other.object().name);
    }
    void onTriggerEnter(Collider& c) override { note("triggerEnter", c); }
    void onTriggerStay(Collider& c) override { note("triggerStay", c); }
    void onTriggerExit(Collider& c) override { note("triggerExit", c); }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        note("collisionEnter", *c.collider);
    }
    void onCollisionStay(const Collision& c) override { note("collisionStay", *c.collider); }
    void onCollisionExit(const Collision& c) override { note("collisionExit", *c.collider); }
    unsigned needs() const override { return 0; }
};

class PhysicsWorld : public ::testing::Test {
protected:
    PhysicsWorld() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        engine.types().type<ContactProbe>("ContactProbe").field("label", &ContactProbe::label);
        ContactProbe::journal = &journal;
    }
    // Runs before the members are destroyed, so an exit event raised while engine goes down is
    // dropped by the null check in note().
    ~PhysicsWorld() override { ContactProbe::journal = nullptr; }

    PhysicsSystem& physics() { return *PhysicsSystem::of(engine); }

    GameObject& object(const std::string& name, Vec3 position = Vec3(0), GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.setLocalPosition(position);
        return o;
    }
    BoxCollider& box(GameObject& o, Vec3 size, bool trigger = false) {
        auto& b = o.add<BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    // A static slab whose top is at y = 0.
    GameObject& ground(float half = 200) {
        GameObject& g = object("Ground", {0, -0.5f, 0});
        box(g, {2 * half, 1, 2 * half});
        return g;
    }
    ContactProbe& probe(GameObject& o, const std::string& label) {
        auto& p = o.add<ContactProbe>();
        p.label = label;
        return p;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    // Counts 60 frames to a second, rounded to the nearest: 0.33 s gives 19.8, plus 0.5 is 20.3,
    // so 20 frames and not 19.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    // A missing entry gives journal.size(), past every real index, so at(a) < at(b) also holds
    // when only b is missing.
    long at(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) - journal.begin();
    }
    // Counted from the front: with three entries and a match on the last, rend - it is 3 and the
    // result 2. Missing gives -1, unlike at().
    long lastAt(const std::string& entry) const {
        auto it = std::find(journal.rbegin(), journal.rend(), entry);
        return it == journal.rend() ? -1 : static_cast<long>(journal.rend() - it - 1);
    }

    // Order matters: engine is built with log, and is destroyed before journal and log.
    Log log;
    std::vector<std::string> journal;
    Engine engine;
};

} // namespace sc::test
