/*
 * Runs small scenes through the physics and checks what comes back: body motion, contact events,
 * ray and overlap queries, shared shapes and bodies read from scene files. A test builds objects
 * through the shared fixture, advances time with `frames` or `seconds`, then reads transforms,
 * velocities or the journal that the contact probes write. Many queries follow a change with no
 * frame between, since they must see it at once. Parameterised fixtures repeat one set of checks
 * over several grounds, forces, reshapes or ways of leaving. Frames (1/60 s) and physics steps
 * (0.02 s) do not line up, hence the tolerances and spare time.
 */
#include <cmath>
#include <functional>

#include "tests/platform/core/EngineTestSupport.h"
#include "tests/platform/physics/PhysicsTestSupport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace sc::test {
namespace {

using PhysicsTest = PhysicsWorld;

// ---- bodies ------------------------------------------------------------------------------------

class FallingBody : public PhysicsWorld, public ::testing::WithParamInterface<bool> {};

// The same fall is run onto a plane collider and onto the fixture's box ground. Both must have
// their surface at y = 0, because the 1 m crate is expected to rest with its centre at 0.5 in
// either case.
TEST_P(FallingBody, FallsUnderGravityAndRestsOnTheGround) {
    if (GetParam()) {
        object("Floor").add<PlaneCollider>();
    } else {
        ground();
    }
    GameObject& crate = object("Crate", {0, 5, 0});
    box(crate, Vec3(1));
    auto& rb = crate.add<RigidBody>();
    rb.mass = 10;

    seconds(0.5f);
    // Free fall: 5 - g t² / 2 after half a second (stepped, so give it a few centimetres).
    EXPECT_NEAR(crate.position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    // Half a second of gravity gives about 4.9 m/s downwards; the bound of 4 leaves room for the
    // stepping.
    EXPECT_LT(rb.velocity().y, -4);
    // The whole drop of 4.5 m takes about 0.96 s, so the crate has some 2.5 s left to settle
    // before its speed and tilt are checked.
    seconds(3);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0, 0.05f);
    EXPECT_NEAR(crate.up().y, 1, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ground, FallingBody, ::testing::Values(true, false),
                         [](const auto& i) { return i.param ? "Plane" : "Box"; });

TEST_F(PhysicsTest, KinematicBodyIsNotMovedAndFreezeAllKeepsItsPlaceWhenHit) {
    GameObject& lift = object("Lift", {0, 3, 0});
    box(lift, Vec3(1));
    lift.add<RigidBody>().isKinematic = true;

    GameObject& post = object("Post", {5, 3, 0});
    box(post, Vec3(1));
    auto& postBody = post.add<RigidBody>();
    // Gravity stays on for the post, so the freeze has to hold it in the air at y = 3 as well as
    // against the ball.
    postBody.constraints = RigidBody::Constraints::FreezeAll;

    GameObject& ball = object("Ball", {2, 3, 0});
    ball.add<SphereCollider>().radius = 0.25f;
    auto& ballBody = ball.add<RigidBody>();
    // Without gravity the ball flies level from x = 2. Its front is at 2.25 and the post's face at
    // 4.5, so at 8 m/s it strikes after about 0.28 s, well within the 1.5 s that are run.
    ballBody.useGravity = false;
    ballBody.setVelocity({8, 0, 0});

    seconds(1.5f);
    EXPECT_EQ(lift.position(), Vec3(0, 3, 0));
    EXPECT_NEAR(glm::length(post.position() - Vec3(5, 3, 0)), 0, 1e-4f);
    EXPECT_NEAR(post.up().y, 1, 1e-5f);
    EXPECT_LT(ballBody.velocity().x, 1) << "the ball should have hit the frozen post";
    EXPECT_LT(ball.position().x, 4.8f);
}

TEST_F(PhysicsTest, PlacingAnObjectMovesItsBody) {
    ground();
    GameObject& crate = object("Crate", {0, 0.5f, 0});
    box(crate, Vec3(1));
    auto& rb = crate.add<RigidBody>();
    seconds(0.5f);
    crate.setPosition({10, 0.5f, 4});
    // These frames give the simulation the chance to write the body's old place back to the
    // object. The position checks and the ray together show that object and body both went to the
    // new place.
    frames(2);
    EXPECT_NEAR(crate.position().x, 10, 1e-3f);
    EXPECT_NEAR(crate.position().z, 4, 1e-3f);
    auto hit = physics().raycast({10, 5, 4}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidBody, &rb);
}

// A collider without a body counts as static, so the crate hangs at exactly y = 4 until the body
// is added. The impulse given before the body's first step must not be lost: the drop of 3.5 m
// takes about 0.84 s, and the distance gained along z shows that the push took effect.
TEST_F(PhysicsTest, BodyAddedAtRunTimeTakesOverTheCollidersOfItsObject) {
    ground();
    GameObject& crate = object("Crate", {0, 4, 0});
    box(crate, Vec3(1));
    seconds(0.5f);
    EXPECT_EQ(crate.position().y, 4) << "static until it has a body";
    auto& rb = crate.add<RigidBody>();
    rb.addForce({0, 0, 5}, RigidBody::ForceMode::Impulse); // before its first step
    seconds(3);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
    EXPECT_GT(crate.position().z, 3);
}

struct ForceCase {
    RigidBody::ForceMode mode;
    float amount;      // along +x, for one step
    float expectedDvX; // m/s after that step, for a 2 kg body
};

class ForceModes : public PhysicsWorld, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityByTheirRule) {
    const ForceCase& c = GetParam();
    GameObject& o = object("Puck", {0, 10, 0});
    box(o, Vec3(1));
    auto& rb = o.add<RigidBody>();
    // A mass other than 1 is needed to tell the modes apart: with 1 kg, `Force` and `Acceleration`
    // would give the same result, and so would `Impulse` and `VelocityChange`.
    rb.mass = 2;
    rb.useGravity = false;
    rb.angularDrag = 0;
    // Gets the body into the world and past its first step, so that the force added next falls on
    // a body that is already being simulated.
    frames(2);
    rb.addForce({c.amount, 0, 0}, c.mode);
    // Exactly one physics step: the step is 0.02 s, the frame 1/60 s, so step until it happens.
    const double before = engine.time().time;
    while (engine.time().time - before < 0.0199) engine.frame();
    engine.setTimeScale(0);
    EXPECT_NEAR(rb.velocity().x, c.expectedDvX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ForceCase{RigidBody::ForceMode::Force, 100, 100 / 2.0f * 0.02f},
                      ForceCase{RigidBody::ForceMode::Acceleration, 100, 100 * 0.02f},
                      ForceCase{RigidBody::ForceMode::Impulse, 10, 10 / 2.0f},
                      ForceCase{RigidBody::ForceMode::VelocityChange, 3, 3}));

// ---- triggers and collisions ------------------------------------------------------------------------

class TriggerPass : public PhysicsWorld, public ::testing::WithParamInterface<bool> {};

// A car crosses a trigger either by its own velocity or by being placed anew in each frame, and
// both must give the same events. With half sizes of 1 m and 0.5 m the boxes overlap while x lies
// between -1.5 and 1.5, which takes about half a second, or some 25 physics steps of stay events.
TEST_P(TriggerPass, ReportsEnterAndExitOnceEachAndStaysBetween) {
    const bool kinematic = GetParam();
    GameObject& gate = object("Gate");
    box(gate, Vec3(2), true);
    probe(gate, "gate").setEnabled(false); // contact events reach disabled components too

    GameObject& car = object("Car", {-5, 0, 0});
    box(car, Vec3(1));
    auto& rb = car.add<RigidBody>();
    probe(car, "car");
    rb.useGravity = false;
    rb.isKinematic = kinematic;
    if (!kinematic) rb.setVelocity({6, 0, 0});
    for (int i = 0; i < 150; ++i) {
        // 0.1 m per frame is 6 m/s, the speed the dynamic car is given. Either way the 150 frames
        // carry it about 15 m, from -5 to around 10, clear of the gate on the far side.
        if (kinematic) car.setPosition(car.position() + Vec3(0.1f, 0, 0));
        engine.frame();
    }
    EXPECT_GT(car.position().x, 5);
    EXPECT_EQ(count("gate:triggerEnter:Car"), 1);
    EXPECT_EQ(count("gate:triggerExit:Car"), 1);
    EXPECT_EQ(count("car:triggerEnter:Gate"), 1);
    EXPECT_EQ(count("car:triggerExit:Gate"), 1);
    EXPECT_GT(count("gate:triggerStay:Car"), 3);
    // Checks order as well as number: the first stay must follow the enter, and the last stay must
    // come before the exit.
    EXPECT_LT(at("gate:triggerEnter:Car"), at("gate:triggerStay:Car"));
    EXPECT_LT(lastAt("gate:triggerStay:Car"), at("gate:triggerExit:Car"));
    EXPECT_EQ(count("gate:collisionEnter:Car"), 0) << "a trigger does not collide";
}

INSTANTIATE_TEST_SUITE_P(Body, TriggerPass, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Kinematic" : "Dynamic"; });

// The two boxes overlap and one is a trigger, yet neither object has a body, and without one on at
// least one side no contact is reported.
TEST_F(PhysicsTest, TwoStaticCollidersNeverReport) {
    GameObject& a = object("A");
    box(a, Vec3(2), true);
    probe(a, "a");
    GameObject& b = object("B", {0.5f, 0, 0});
    box(b, Vec3(1));
    frames(10);
    EXPECT_TRUE(journal.empty());
}

// The car has the body but no collider of its own; the box sits on its child. An event heard by
// the ground must therefore name the car as the object and the child's box as the collider, so a
// handler can tell who hit it and with which part.
TEST_F(PhysicsTest, CollisionNamesTheObjectThatCarriesTheOtherBody) {
    GameObject& g = ground();
    probe(g, "ground");
    GameObject& car = object("Car", {3, 2, 0});
    auto& carBody = car.add<RigidBody>();
    probe(car, "car");
    GameObject& bumper = object("Bumper", {0, 0, 0}, &car);
    // The box is 0.5 m high, so its underside starts at y = 1.75. It lands after about 0.6 s at
    // nearly 5.9 m/s, which explains the speed bounds of 4 and leaves about 0.9 s of resting
    // contact for the stay events.
    auto& bumperBox = box(bumper, {2, 0.5f, 1});
    probe(bumper, "bumper");

    seconds(1.5f);
    auto& groundProbe = *g.get<ContactProbe>();
    // Asserted rather than expected, because `front()` on an empty list would be undefined
    // behaviour.
    ASSERT_EQ(groundProbe.collisions.size(), 1u);
    const Collision& c = groundProbe.collisions.front();
    EXPECT_EQ(c.gameObject, &car);
    EXPECT_EQ(c.collider, &bumperBox);
    EXPECT_EQ(c.rigidBody, &carBody);
    EXPECT_NEAR(c.point.y, 0, 0.15f) << "within a step's travel of the ground's top";
    // The contact may lie anywhere under the 2 m wide box, so x can be up to 1 m away from the
    // car's centre at 3.
    EXPECT_NEAR(c.point.x, 3, 1.01f);
    EXPECT_LT(c.normal.y, -0.9f) << "from the car down to the ground";
    EXPECT_GT(c.relativeVelocity.y, 4) << "the ground meets the falling car from below";

    // The body's object and the collider's own object both hear it, with the ground as the other.
    ASSERT_EQ(car.get<ContactProbe>()->collisions.size(), 1u);
    EXPECT_EQ(car.get<ContactProbe>()->collisions.front().gameObject, &g);
    // The same contact seen from the other side: the relative velocity changes sign, upwards for
    // the ground and downwards for the car.
    EXPECT_LT(car.get<ContactProbe>()->collisions.front().relativeVelocity.y, -4);
    EXPECT_EQ(count("bumper:collisionEnter:Ground"), 1);
    EXPECT_EQ(count("car:collisionEnter:Ground"), 1);
    EXPECT_GT(count("car:collisionStay:Ground"), 10) << "resting contact stays";
    EXPECT_EQ(count("car:collisionExit:Ground"), 0);
}

TEST_F(PhysicsTest, KinematicAgainstStaticDoesNotCollide) {
    GameObject& g = ground();
    probe(g, "ground");
    // The 1 m box reaches down to y = -0.3, so it truly overlaps the ground and the missing event
    // cannot be put down to a gap.
    GameObject& lift = object("Lift", {0, 0.2f, 0});
    box(lift, Vec3(1));
    lift.add<RigidBody>().isKinematic = true;
    frames(10);
    EXPECT_EQ(count("ground:collisionEnter:Lift"), 0);
}

// A body switched to kinematic and back (a car's upright reset) is switched in place: it must
// then pair with the shapes around it as a body built that way would.
TEST_F(PhysicsTest, ABodySwitchedKinematicAndBackMeetsWhatItWasPlacedOnto) {
    GameObject& g = ground();
    probe(g, "ground");
    GameObject& wall = object("Wall", {5, 0.5f, 0});
    box(wall, Vec3(1));
    probe(wall, "wall");
    GameObject& crate = object("Crate", {0, 2, 0});
    box(crate, Vec3(1));
    auto& rb = crate.add<RigidBody>();
    // The drop of 1.5 m takes about 0.55 s, so the crate has landed once before it is switched.
    seconds(1);
    ASSERT_EQ(count("ground:collisionEnter:Crate"), 1);

    rb.isKinematic = true;
    crate.setPosition({0, 0.4f, 0}); // sunk into the ground
    frames(1);
    // Throws away whatever the switch and the move set off, so the count after the next ten frames
    // tells about the kinematic state alone.
    journal.clear();
    frames(10);
    EXPECT_EQ(count("ground:collisionStay:Crate"), 0) << "kinematic against static reports nothing";
    EXPECT_NEAR(crate.position().y, 0.4f, 1e-4f) << "held where it was put";

    // The wall's top is at y = 1 and the crate's underside at 0.7, an overlap of 0.3 m. As the
    // crate is still kinematic, this pair has to stay silent for now.
    crate.setPosition({5, 1.2f, 0}); // into the top of the wall, which it never touched
    frames(2);
    EXPECT_EQ(count("wall:collisionEnter:Crate"), 0);

    // No position is set here. The pair with the wall has to be found from where the crate already
    // sits, and solving the overlap lifts its centre to 1 + 0.5 = 1.5.
    rb.isKinematic = false;
    seconds(1);
    EXPECT_EQ(count("wall:collisionEnter:Crate"), 1) << "moving again, it meets the wall it sits in";
    EXPECT_NEAR(crate.position().y, 1.5f, 0.1f) << "pushed out onto the wall's top";
    EXPECT_NEAR(crate.position().x, 5, 0.3f);
}

enum class LeaveBy { Deactivate, Destroy, DisableCollider };

class LeavingTrigger : public PhysicsWorld, public ::testing::WithParamInterface<LeaveBy> {};

// Checks that a contact which ends because one side vanishes, not because it moves away, still
// closes with a single exit for the side that stays. The car sits wholly inside the 4 m zone and
// does not move, so the exit can come from nothing but the chosen way of leaving.
TEST_P(LeavingTrigger, TheVolumeHearsItLeaveOnceAndNothingMore) {
    GameObject& zone = object("Zone");
    box(zone, Vec3(4), true);
    probe(zone, "zone");
    GameObject& car = object("Car", {0, 0, 0});
    auto& carBox = box(car, Vec3(1));
    car.add<RigidBody>().useGravity = false;
    probe(car, "car");
    frames(5);
    ASSERT_EQ(count("zone:triggerEnter:Car"), 1);

    switch (GetParam()) {
    case LeaveBy::Deactivate: car.setActive(false); break;
    case LeaveBy::Destroy: engine.destroy(&car); break;
    case LeaveBy::DisableCollider: carBox.setEnabled(false); break;
    }
    // `destroy` takes effect at the end of the frame, so in that case the exit is not there yet
    // and is checked after the next frame instead.
    if (GetParam() != LeaveBy::Destroy) {
        EXPECT_EQ(count("zone:triggerExit:Car"), 1) << "at once, in the switching call";
    }
    frames(1); // the destruction happens at the end of this frame
    // The size is taken once the exit is in the journal; an equal size ten frames later rules out
    // late stays and a second exit, whatever their names.
    const size_t after = journal.size();
    frames(10);
    EXPECT_EQ(journal.size(), after) << "nothing more about the car";
    EXPECT_EQ(count("zone:triggerExit:Car"), 1);
    EXPECT_EQ(count("car:triggerExit:Zone"), 0) << "the side that left hears nothing";

    // `car` may be used again in this case because the object still exists; after `Destroy` the
    // reference would point to a dead object.
    if (GetParam() == LeaveBy::Deactivate) {
        car.setActive(true);
        frames(2);
        EXPECT_EQ(count("zone:triggerEnter:Car"), 2) << "back in the world, a fresh contact";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTrigger,
                         ::testing::Values(LeaveBy::Deactivate, LeaveBy::Destroy, LeaveBy::DisableCollider));

// Deactivates its own object, or another, when a trigger is entered.
class Deactivator : public Component {
public:
    Ref<GameObject> victim;
    void onTriggerEnter(Collider&) override {
        // Does nothing when no victim is set. The change happens while the step's events are still
        // being handed out, which is the situation the test below needs.
        if (victim) victim->setActive(false);
    }
    unsigned needs() const override { return 0; }
};

TEST_F(PhysicsTest, AHandlerThatDeactivatesTheOtherSideStopsItsEventsInTheSameStep) {
    // The component type is registered before `add` creates one on the zone.
    engine.types().type<Deactivator>("Deactivator");
    GameObject& zone = object("Zone");
    box(zone, Vec3(4), true);
    GameObject& car = object("Car", {0, 0, 0});
    box(car, Vec3(1));
    car.add<RigidBody>().useGravity = false;
    probe(car, "car");
    zone.add<Deactivator>().victim.reset(&car); // the zone is the lower id, so it hears first
    frames(3);
    EXPECT_FALSE(car.activeSelf());
    EXPECT_EQ(count("car:triggerEnter:Zone"), 0) << "the car was switched off before its turn";
    // The car's probe is the one writer to the journal here, so an empty journal also rules out
    // stay and exit events for the car after it was switched off.
    EXPECT_TRUE(journal.empty());
}

// ---- ray casts --------------------------------------------------------------------------------------

TEST_F(PhysicsTest, RayHitsTheNearestIncludingTriggersAndSkipsTheColliderItStartsIn) {
    // The 2 m box surrounds the origin, so every ray below starts inside it. It must not show up
    // in the results, even for the ray straight up that meets nothing else.
    GameObject& room = object("Room");
    box(room, Vec3(2));
    GameObject& sensor = object("Sensor", {0, 0, 5});
    box(sensor, Vec3(1), true);
    GameObject& wall = object("Wall", {0, 0, 10});
    box(wall, {4, 4, 1});
    GameObject& far = object("FarWall", {0, 0, 20});
    box(far, {4, 4, 1});
    GameObject& crate = object("Crate", {0, 0, -6});
    box(crate, Vec3(1));
    auto& crateBody = crate.add<RigidBody>();
    crateBody.isKinematic = true;

    auto hit = physics().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &sensor);
    // Distances run to the near face, not to the centre: the 1 m sensor at z = 5 is met at 4.5,
    // the 1 m thick wall at 10 is met at 9.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);

    // The length is passed explicitly because the flag that leaves out triggers comes after it.
    hit = physics().raycast({0, 0, 0}, {0, 0, 1}, PhysicsSystem::kUnlimited, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &wall) << "triggers can be left out";
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);

    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 4)) << "the sensor is beyond the length";
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 1, 0})) << "the room it starts in is not hit";

    hit = physics().raycast({0, 0, 0}, {0, 0, -2}); // any length of direction
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate);
    EXPECT_EQ(hit->rigidBody, &crateBody);
    // The distance is in metres although the direction has length 2; counted in direction lengths
    // it would be 2.75.
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);

    // Expects the hits ordered from near to far. The starting box is missing from them, and the
    // crate lies behind the origin.
    auto all = physics().raycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object, &sensor);
    EXPECT_EQ(all[1].object, &wall);
    EXPECT_EQ(all[2].object, &far);
}

// There is no frame between switching the object and casting the ray, so both leaving and
// returning have to reach the physics world at once.
TEST_F(PhysicsTest, RayMissesWhatLeftTheWorld) {
    GameObject& wall = object("Wall", {0, 0, 10});
    box(wall, {4, 4, 1});
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}));
    wall.setActive(false);
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}));
    wall.setActive(true);
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}));
}

class MovedChild : public PhysicsWorld, public ::testing::WithParamInterface<int> {};

// The parameter is the number of boxes on the body: 1 has the wheel alone, 2 adds a cabin. Moving
// one collider must work whether it is the body's sole shape or one part of several. The cabin
// sits at z = -3, out of the way of the rays.
TEST_P(MovedChild, ColliderMovedRelativeToItsBodyIsWhereThePhysicsSeesIt) {
    GameObject& car = object("Car", {0, 1, 0});
    auto& rb = car.add<RigidBody>();
    rb.useGravity = false;
    GameObject& wheel = object("Wheel", {0, 0, 0}, &car);
    box(wheel, Vec3(1));
    if (GetParam() == 2) box(object("Cabin", {0, 0, -3}, &car), Vec3(1));
    frames(2);
    ASSERT_FALSE(physics().raycast({3, 10, 0}, {0, -1, 0}));

    // A local move under the body leaves the car itself in place, so the physics has to notice the
    // child's change and not just the body's.
    wheel.setLocalPosition({3, 0, 0});
    auto hit = physics().raycast({3, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit) << "seen at once by a query";
    EXPECT_EQ(hit->object, &wheel);
    EXPECT_EQ(hit->rigidBody, &rb);
    // The car stands at y = 1 and the box reaches 0.5 m above its centre, so its top is at 1.5.
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
    // The wheel's old place must be empty, which shows that the box was moved and not added a
    // second time.
    EXPECT_FALSE(physics().raycast({0, 10, 0.2f}, {0, -1, 0}));

    frames(3); // and by the steps, which also carry the body on
    hit = physics().raycast({3, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Colliders, MovedChild, ::testing::Values(1, 2));

// A moved car looks through its parts only when they may hold something not its own: one put
// under it after it was built, a body of its own with its own box, still goes where it goes.
TEST_F(PhysicsTest, ABodyPutUnderAMovingCarGoesWithIt) {
    GameObject& car = object("Car", {0, 1, 0});
    car.add<RigidBody>().isKinematic = true;
    box(car, Vec3(1));
    GameObject& crate = object("Crate", {20, 1, 0});
    box(crate, Vec3(1));
    crate.add<RigidBody>().isKinematic = true;
    frames(2);
    car.setPosition({0, 1, 5}); // moved once before the crate comes aboard
    frames(2);
    // With `false` the crate keeps its local values instead of its place in the world; the next
    // line then puts it 2 m above the car.
    crate.setParent(&car, false);
    crate.setLocalPosition({0, 2, 0});
    frames(2);
    car.setPosition({10, 1, 0});
    frames(2);
    const auto hit = physics().raycast({10, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // The crate has its own body, yet it must follow its parent. Its centre is at 1 + 2 = 3 and
    // its top at 3.5, above the car's top at 1.5, so the downward ray meets it first.
    EXPECT_EQ(hit->object, &crate);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);
    EXPECT_FALSE(physics().raycast({0, 10, 5}, {0, -1, 0})) << "nothing is left where the car was";
}

TEST_F(PhysicsTest, ScreenRayGoesThroughThePixel) {
    const Vec2 screen(1280, 720);
    const float aspect = 1280.0f / 720.0f;
    // The middle pixel looks straight along the camera, and a yaw of 90 degrees turns forward from
    // +z to +x.
    Ray r = PhysicsSystem::screenPointToRay({640, 360}, screen, {1, 2, 3}, fromEuler({0, 90, 0}), 60, aspect);
    EXPECT_EQ(r.origin, Vec3(1, 2, 3));
    EXPECT_NEAR(r.direction.x, 1, 1e-5f);

    // Pixel y counts down from the top, so 0 is the upper edge. The 60 degrees are the vertical
    // view, half of which lies above the middle.
    r = PhysicsSystem::screenPointToRay({640, 0}, screen, Vec3(0), Quat(1, 0, 0, 0), 60, aspect);
    EXPECT_NEAR(glm::degrees(std::atan2(r.direction.y, r.direction.z)), 30, 1e-3f) << "top edge is half the view up";
    r = PhysicsSystem::screenPointToRay({0, 360}, screen, Vec3(0), Quat(1, 0, 0, 0), 60, aspect);
    // The sideways slope is the vertical one times the aspect: tan 30 is about 0.577, times 1.78
    // gives about 1.03, negative on the left.
    EXPECT_NEAR(r.direction.x / r.direction.z, -std::tan(glm::radians(30.0f)) * aspect, 1e-4f) << "left is -x";

    // Through a pixel to a collider.
    GameObject& target = object("Target", {0, 0, 10});
    box(target, Vec3(1));
    // The last argument moves the ray's start forward from the camera, here to z = 0.3.
    r = PhysicsSystem::screenPointToRay({640, 360}, screen, Vec3(0), Quat(1, 0, 0, 0), 60, aspect, 0.3f);
    EXPECT_NEAR(r.origin.z, 0.3f, 1e-5f);
    auto hit = physics().raycast(r);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &target);
}

TEST_F(PhysicsTest, OverlapSphereFindsTheShapesItTouches) {
    GameObject& a = object("A", {1, 0, 0});
    auto& ab = box(a, Vec3(1));
    GameObject& b = object("B", {5, 0, 0});
    box(b, Vec3(1));
    GameObject& t = object("T", {-1, 0, 0});
    auto& tb = box(t, Vec3(1), true);
    // A and T have their centres 1 m away but their near faces at 0.5 m, so a radius of 0.8 m
    // reaches the shapes and not the centres. B begins at 4.5 m. The order of the results is not
    // relied on, hence the searches.
    auto found = physics().overlapSphere(Vec3(0), 0.8f);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), &ab), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), &tb), found.end());
    EXPECT_EQ(physics().overlapSphere(Vec3(0), 0.8f, false).size(), 1u);
}

// ---- shapes ---------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, ShapesFollowSizeScaleAndTriggerChanges) {
    GameObject& o = object("Block", {0, 0, 10});
    auto& b = box(o, Vec3(1));
    // No frame runs in this test, so each ray has to pick up the change made just before it. The
    // near face moves from 10 - 0.5 = 9.5 to 10 - 1.5 = 8.5 with the longer size, and to 10 - 3 =
    // 7 once the scale doubles that.
    EXPECT_NEAR(physics().raycast(Vec3(0), {0, 0, 1})->distance, 9.5f, 1e-3f);
    b.size = {1, 1, 3};
    EXPECT_NEAR(physics().raycast(Vec3(0), {0, 0, 1})->distance, 8.5f, 1e-3f);
    o.setLocalScale({1, 1, 2});
    EXPECT_NEAR(physics().raycast(Vec3(0), {0, 0, 1})->distance, 7, 1e-3f);
    b.isTrigger = true;
    EXPECT_FALSE(physics().raycast(Vec3(0), {0, 0, 1}, PhysicsSystem::kUnlimited, false));
    EXPECT_NEAR(b.bounds().min.z, 7, 1e-4f);
    EXPECT_NEAR(b.bounds().max.z, 13, 1e-4f);
}

// Colliders of the same measures share one Bullet shape; a change to one of them gives it a
// shape of its own and leaves the other exactly as it was, resting where it rested.
enum class Reshape { Size, Scale, Kind, Destroy };
class SharedShape : public PhysicsWorld, public ::testing::WithParamInterface<Reshape> {};

// Two equal crates start out on one shape, then A is altered in the given way. B must keep its
// size and its rest, and the shape count shows when a shape is split off and when the last user
// gives it up.
TEST_P(SharedShape, AChangeToOneCrateLeavesTheOtherAsItWas) {
    ground();
    GameObject& a = object("A", {-3, 0.5f, 0});
    GameObject& b = object("B", {3, 0.5f, 0});
    auto& boxA = box(a, Vec3(1));
    box(b, Vec3(1));
    a.add<RigidBody>();
    b.add<RigidBody>();
    seconds(0.5f);
    EXPECT_EQ(physics().shapeCount(), 2) << "the ground, and one shape for both crates";
    const auto topAt = [&](float x) {
        auto hit = physics().raycast({x, 10, 0}, {0, -1, 0});
        // A miss returns a height far from the expected ones, so the comparison fails instead of
        // passing by chance.
        return hit ? 10 - hit->distance : -100.0f;
    };
    EXPECT_NEAR(topAt(3), 1, 0.05f);

    float topA = 0;
    switch (GetParam()) {
    // `topA` is the height at which A's top should come to rest on the ground: 2 for the doubled
    // height, 3 for the tripled scale, 2 for a ball of radius 1 and 0 when the crate is gone and
    // the ray meets the ground itself.
    case Reshape::Size: boxA.size = {1, 2, 1}, topA = 2; break;
    case Reshape::Scale: a.setLocalScale({1, 3, 1}), topA = 3; break;
    case Reshape::Kind:
        engine.destroy(&boxA);
        a.add<SphereCollider>().radius = 1;
        topA = 2;
        break;
    case Reshape::Destroy: engine.destroy(&a), topA = 0; break;
    }
    // A grows about its centre and so reaches below the ground at first; the second gives the
    // solver time to push it up to its new rest. It also lets the destruction of objects and
    // components take place.
    seconds(1);
    EXPECT_NEAR(topAt(-3), topA, 0.05f);
    EXPECT_NEAR(topAt(3), 1, 0.05f) << "the other crate keeps its size";
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f) << "and rests where it rested";
    EXPECT_NEAR(b.get<BoxCollider>()->bounds().max.y, b.position().y + 0.5f, 1e-4f);
    // A reshaped crate adds a shape of its own: ground, A and B make 3. If A was destroyed, B
    // still holds the formerly shared shape, which leaves 2.
    EXPECT_EQ(physics().shapeCount(), GetParam() == Reshape::Destroy ? 2 : 3);

    engine.destroy(&b);
    seconds(0.5f);
    EXPECT_NEAR(topAt(3), 0, 0.05f);
    EXPECT_NEAR(topAt(-3), topA, 0.05f) << "the first crate is untouched by the other's going";
    // B was the last user of the original shape, so the count must fall by one. What remains is
    // the ground and, unless A was destroyed, A's own shape.
    EXPECT_EQ(physics().shapeCount(), GetParam() == Reshape::Destroy ? 1 : 2);
}
INSTANTIATE_TEST_SUITE_P(Physics, SharedShape, ::testing::Values(Reshape::Size, Reshape::Scale, Reshape::Kind, Reshape::Destroy));

// A query made right after a change, with a step and other queries before it, sees the change:
// the physics tracks what was moved or reshaped instead of comparing everything before a query.
TEST_F(PhysicsTest, AQueryRightAfterAMoveOrShapeChangeSeesIt) {
    struct Case {
        const char* what;
        float before, after; // distance along +z from the lane's origin; < 0: no hit
        // Run later from the loop, after its block has ended. The lambdas therefore copy the local
        // `x` and refer to objects and components that live on in the scene.
        std::function<void()> change;
    };
    std::vector<Case> cases;
    // Lanes lie 10 m apart in x, so a ray along z in one lane does not meet a block of another.
    // The lane is taken from the list's size before the case is added, which makes it equal to the
    // case's index.
    auto lane = [&](size_t i) { return static_cast<float>(i) * 10; };
    {
        const float x = lane(cases.size());
        GameObject& holder = object("Holder", {x, 0, 0});
        box(object("Block", {0, 0, 10}, &holder), Vec3(1));
        // The block is 10 m ahead of its holder; moving the holder to z = -3 brings it to 7, with
        // its near face at 6.5.
        cases.push_back({"a parent without physics placed", 9.5f, 6.5f, [&holder, x] { holder.setPosition({x, 0, -3}); }});
    }
    {
        const float x = lane(cases.size());
        GameObject& holder = object("Holder", {x, 0, 0});
        GameObject& arm = object("Arm", {0, 0, 0}, &holder);
        box(object("Block", {0, 0, 10}, &arm), Vec3(1));
        // The half turn swings the block round to z = -10, behind the ray, so no hit is expected.
        cases.push_back({"a grandparent turned away", 9.5f, -1, [&holder] { holder.setEulerAngles({0, 180, 0}); }});
    }
    {
        const float x = lane(cases.size());
        auto& ball = object("Ball", {x, 0, 10}).add<SphereCollider>();
        cases.push_back({"a sphere's radius", 9.5f, 8, [&ball] { ball.radius = 2; }});
    }
    {
        const float x = lane(cases.size());
        auto& b = box(object("Block", {x, 0, 10}), Vec3(1));
        cases.push_back({"a box's centre", 9.5f, 7.5f, [&b] { b.center = {0, 0, -2}; }});
    }
    {
        const float x = lane(cases.size());
        GameObject& parent = object("Carrier", {x, 0, 0});
        GameObject& car = object("Car", {0, 0, 10}, &parent);
        car.add<RigidBody>().isKinematic = true;
        box(car, Vec3(1), true);
        cases.push_back({"a trigger on a body whose parent moved", 9.5f, 5.5f, [&parent, x] { parent.setPosition({x, 0, -4}); }});
    }
    {
        const float x = lane(cases.size());
        GameObject& block = object("Block", {x, 0, 10});
        box(block, Vec3(1));
        GameObject& mover = object("Mover", {0, 0, -5}); // the block keeps its local place, x included
        // The local z of 10 is now counted from -5, which puts the block at z = 5 and its face at
        // 4.5.
        cases.push_back({"a box moved under another object", 9.5f, 4.5f, [&block, &mover] { block.setParent(&mover, false); }});
    }
    {
        // The new parent carried no physics until now: its moves must be seen from here on.
        const float x = lane(cases.size());
        GameObject& block = object("Block", {x, 0, 10});
        box(block, Vec3(1));
        GameObject& plain = object("Plain", {x, 0, 0});
        cases.push_back({"a box put under a plain object, which then moved", 9.5f, 4.5f, [&block, &plain, x] {
                             // `true` keeps the block where it is in the world, so the change in
                             // distance comes from the move on the next line.
                             block.setParent(&plain, true);
                             plain.setPosition({x, 0, -5});
                         }});
    }
    {
        const float x = lane(cases.size());
        auto& pill = object("Pill", {x, 0, 10}).add<CapsuleCollider>();
        pill.direction = CapsuleCollider::Direction::Z;
        // The height includes the round ends: the half length along z grows from 1 to 3, so the
        // near end goes from 9 to 7.
        cases.push_back({"a capsule's height", 9, 7, [&pill] { pill.height = 6; }});
    }
    {
        const float x = lane(cases.size());
        GameObject& crate = object("Crate", {x, 0, 10});
        box(crate, Vec3(1));
        // Without gravity the body stays at the height of the ray during the frames before and
        // after its move.
        crate.add<RigidBody>().useGravity = false;
        cases.push_back({"a dynamic body placed by hand", 9.5f, 19.5f, [&crate, x] { crate.setPosition({x, 0, 20}); }});
    }
    // Puts the lanes into the world and steps them, so that the changes below hit shapes the
    // physics has already seen.
    frames(2);
    auto distance = [&](size_t i) {
        auto hit = physics().raycast({lane(i), 0, 0}, {0, 0, 1});
        return hit ? hit->distance : -1.0f;
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR(distance(i), cases[i].before, 1e-3f);
        cases[i].change();
        EXPECT_NEAR(distance(i), cases[i].after, 1e-3f) << "at once";
        for (size_t j = 0; j < cases.size(); ++j) {
            if (j == i) continue;
            // Lanes before this one have had their change and the later ones have not. Checking
            // them after each change catches an update that reaches the wrong object or is put off
            // until another query.
            EXPECT_NEAR(distance(j), j < i ? cases[j].after : cases[j].before, 1e-3f) << "lane " << j << " untouched";
        }
    }
    // A step must not undo the changes, for instance by writing a body's old place back to its
    // object.
    frames(1);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_NEAR(distance(i), cases[i].after, 1e-3f) << cases[i].what << ", after a step";
}

TEST_F(PhysicsTest, FrictionWrittenByCodeTakesHoldAtTheNextStep) {
    ground();
    GameObject& o = object("Puck", {0, 0.5f, 0});
    auto& shape = box(o, Vec3(1));
    shape.friction = 0;
    auto& rb = o.add<RigidBody>();
    // Keeps the box from tipping over when friction brakes it at its lower face, so that its
    // velocity tells about sliding alone.
    rb.constraints = RigidBody::Constraints::FreezeRotation;
    frames(5);
    rb.setVelocity({0, 0, 5});
    seconds(0.5f);
    EXPECT_NEAR(rb.velocity().z, 5, 0.1f) << "no friction: it glides";
    // Written while the body is already sliding on the ground, so the existing contact has to take
    // up the new value.
    shape.friction = 1;
    seconds(1.5f);
    EXPECT_NEAR(rb.velocity().z, 0, 0.05f) << "friction: it has stopped";
}

TEST_F(PhysicsTest, OtherShapesAreHitWhereTheyAre) {
    auto& s = object("Ball", {0, 0, 10}).add<SphereCollider>();
    s.radius = 1;
    auto& c = object("Pill", {5, 0, 10}).add<CapsuleCollider>();
    c.direction = CapsuleCollider::Direction::Z;
    c.height = 4;
    auto& m = object("Ramp", {10, 0, 10}).add<MeshCollider>();
    m.mesh = "box";
    m.center = {0, 0, -1};
    // The near faces are the ball's at 10 - 1 = 9, the capsule's at 10 - 4 / 2 = 8, and that of
    // the 1 m mesh, shifted by its centre to z = 9, at 8.5.
    EXPECT_NEAR(physics().raycast({0, 0, 0}, {0, 0, 1})->distance, 9, 1e-3f);
    EXPECT_NEAR(physics().raycast({5, 0, 0}, {0, 0, 1})->distance, 8, 1e-3f);
    EXPECT_NEAR(physics().raycast({10, 0, 0}, {0, 0, 1})->distance, 8.5f, 1e-3f);
    EXPECT_EQ(physics().raycast({10, 0, 0}, {0, 0, 1})->collider, &m);
}

TEST_F(PhysicsTest, BrokenMeshIsReportedOnceAndLeftOut) {
    GameObject& o = object("Rock", {0, 0, 10});
    auto& m = o.add<MeshCollider>();
    m.vertices = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2, so 7 points at nothing and the mesh cannot be built.
    m.triangles = {0, 1, 7};
    frames(5);
    // The ray would cross the area between the three vertices, so the miss shows that the collider
    // was left out. The five frames before it would also bring out an error that repeats.
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}));
    int errors = 0;
    for (auto& line : log.lines())
        if (line.find("Rock") != std::string::npos && line.find("triangle index 7") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);

    m.setTriangles(m.vertices, {0, 1, 2}); // mended, it takes part
    auto hit = physics().raycast({0, -0.5f, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // The triangle is flat and lies in the object's own plane, so the full 10 m are measured.
    EXPECT_NEAR(hit->distance, 10, 1e-3f);

    m.mesh = "teapot";
    frames(1);
    EXPECT_TRUE(log.contains("unknown built-in mesh \"teapot\""));
}

// ---- scene files ---------------------------------------------------------------------------------------

class PhysicsScene : public PhysicsWorld {
protected:
    // Writes the text as a scene file, makes it the one entry of the build list and loads it
    // straight away. The file has to exist before the load, and a `SceneError` passes through to
    // the calling test.
    void load(const std::string& text) {
        dir.write("scenes/test.json", text);
        engine.setAssetRoot(dir.path());
        engine.setBuildList({{"Test", "scenes/test.json"}});
        engine.loadSceneNow(0);
    }
    ScratchDir dir;
};

TEST_F(PhysicsScene, SetsBodiesAndCollidersFieldByField) {
    // The two bodies give their constraints in different forms, one as a list of names and the
    // other as a single string joined with `|`; both must end up as combined flags.
    load(R"({"objects": [
        {"name": "Car", "components": [
            {"type": "RigidBody", "mass": 1200, "drag": 0.1, "isKinematic": true,
             "constraints": ["FreezePositionY", "FreezeRotation"], "centerOfMass": [0, -0.3, 0.2],
             "interpolation": "interpolate"},
            {"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0], "isTrigger": false, "friction": 0.9}],
         "children": [
            {"name": "Leg", "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": "x",
                                            "isTrigger": true}]},
            {"name": "Wheel", "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.3,
                                              "grip": 2, "visual": "Car/Leg"}]}]},
        {"name": "Ground", "components": [{"type": "PlaneCollider"},
            {"type": "MeshCollider", "mesh": "plane"}]},
        {"name": "Other", "components": [{"type": "RigidBody", "constraints": "FreezePositionX|FreezeRotationZ"}]}]})");

    GameObject* car = engine.find("Car");
    ASSERT_NE(car, nullptr);
    auto* rb = car->get<RigidBody>();
    EXPECT_EQ(rb->mass, 1200);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->constraints, RigidBody::Constraints::FreezePositionY | RigidBody::Constraints::FreezeRotation);
    EXPECT_EQ(rb->centerOfMass(), Vec3(0, -0.3f, 0.2f));
    // A centre of mass given in the file has to switch off the automatic one, or the collider's
    // shape would replace it.
    EXPECT_FALSE(rb->automaticCenterOfMass());
    EXPECT_EQ(rb->interpolation, RigidBody::Interpolation::Interpolate);
    EXPECT_EQ(car->get<BoxCollider>()->size, Vec3(2, 1, 4));
    EXPECT_EQ(car->get<BoxCollider>()->friction, 0.9f);
    auto* leg = engine.find("Car/Leg")->get<CapsuleCollider>();
    EXPECT_EQ(leg->direction, CapsuleCollider::Direction::X);
    EXPECT_TRUE(leg->isTrigger);
    auto* wheel = engine.find("Car/Wheel")->get<WheelCollider>();
    EXPECT_EQ(wheel->radius, 0.4f);
    EXPECT_EQ(wheel->grip, 2);
    // The path in the file is resolved to the object itself, so the field refers to the same one
    // that `find` returns.
    EXPECT_EQ(wheel->visual.get(), engine.find("Car/Leg"));
    EXPECT_EQ(engine.find("Other")->get<RigidBody>()->constraints,
              RigidBody::Constraints::FreezePositionX | RigidBody::Constraints::FreezeRotationZ);
    EXPECT_EQ(engine.find("Ground")->get<MeshCollider>()->mesh, "plane");
    frames(2); // and it all goes into the world
    // Car and Other are counted. Ground, Leg and Wheel have colliders but no body of their own, so
    // they add nothing.
    EXPECT_EQ(physics().bodyCount(), 2);
}

// Covers both ways a centre of mass can be copied: an automatic one must be worked out again for
// the copy, and one set by hand must arrive unchanged and still marked as set.
TEST_F(PhysicsTest, ACopyOfABodyKeepsAnAutomaticCentreOfMass) {
    GameObject& proto = engine.createPrototype("Cart");
    auto& b = proto.add<BoxCollider>();
    // Moves the box away from the object's origin, so that a centre left at zero would be told
    // apart from one worked out.
    b.center = {0, 1, 0};
    proto.add<RigidBody>();
    GameObject& copy = engine.instantiate(proto, {0, 0, 0}, Quat(1, 0, 0, 0));
    frames(2); // the first physics step comes in the second frame
    auto* rb = copy.get<RigidBody>();
    EXPECT_TRUE(rb->automaticCenterOfMass());
    EXPECT_NEAR(rb->centerOfMass().y, 1, 1e-5f) << "worked out from the copy's collider";
    auto& fixed = *engine.createObject("Fixed").add<RigidBody>().object().get<RigidBody>();
    fixed.setCenterOfMass({0, -1, 0});
    GameObject& copy2 = engine.instantiate(fixed.object(), {5, 0, 0}, Quat(1, 0, 0, 0));
    // Checked without running a frame, so the flag and the value have to come from the copying
    // itself.
    EXPECT_FALSE(copy2.get<RigidBody>()->automaticCenterOfMass());
    EXPECT_EQ(copy2.get<RigidBody>()->centerOfMass(), Vec3(0, -1, 0));
}

TEST_F(PhysicsScene, UnknownConstraintStopsTheLoadNamingTheField) {
    // The load has to throw, and the message has to name both the field and the rejected value, so
    // that the mistake can be found in a large scene file.
    try {
        load(R"({"objects": [{"name": "Car", "components": [{"type": "RigidBody", "constraints": "FreezeEverything"}]}]})");
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("constraints"), std::string::npos) << msg;
        EXPECT_NE(msg.find("FreezeEverything"), std::string::npos) << msg;
    }
    // The failed load must not leave a body behind in the physics world.
    EXPECT_EQ(physics().bodyCount(), 0);
}

} // namespace
} // namespace sc::test
