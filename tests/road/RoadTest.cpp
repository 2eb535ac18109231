// The engine helpers the road world stands on, and the road behaviours' own rules where a play
// script cannot see them (how many sequences run, what a scene may not set).
#include <cmath>

#include "tests/platform/core/EngineTestSupport.h"
#include "tests/platform/physics/PhysicsTestSupport.h"
#include "platform/core/Math.h"
#include "platform/core/SettingsStore.h"
#include "platform/kit/VectorMover.h"
#include "platform/kit/WaypointMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "road/CharterScript.h"
#include "road/PahtakMove.h"
#include "road/PoliceMover.h"
#include "road/RoadTypes.h"
#include "road/TrafficCollision.h"

namespace sc::test {
namespace {

// ---- maths ----------------------------------------------------------------------------------------

struct TowardsCase {
    Vec3 from, to;
    float step;
    Vec3 expected;
};

// A step longer than the way left ends on the target: from (0, 0, 0) to (3, 4, 0) is 5, so a step
// of 10 stops there. Zero and negative steps leave the point where it is.
TEST(RoadMath, MoveTowardsStepsWithoutOvershootAndStaysOnItsTarget) {
    const TowardsCase cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 4, {4, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},  // closer than a step: lands on it
        {{2, 2, 2}, {2, 2, 2}, 1, {2, 2, 2}},   // already there: no division by zero
        {{0, 0, 0}, {0, 10, 0}, 0, {0, 0, 0}},  // no step
        {{0, 0, 0}, {0, 0, 10}, -5, {0, 0, 0}}, // a negative step never backs away
    };
    for (const auto& c : cases) {
        const Vec3 got = moveTowards(c.from, c.to, c.step);
        EXPECT_NEAR(glm::length(got - c.expected), 0, 1e-5f) << c.step;
        EXPECT_FALSE(std::isnan(got.x));
    }
}

TEST(RoadMath, LookRotationFacesItsDirectionAndKeepsTheFallbackWhenThereIsNone) {
    const Vec3 up(0, 1, 0);
    // Turned by 37 degrees so that getting the fallback back cannot be confused with getting no
    // rotation at all.
    const Quat keep = fromEuler({0, 37, 0});
    for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(0, 0, -3), Vec3(1, 1, 1), Vec3(-2, 0, 5)}) {
        const Quat q = lookRotation(dir, up, keep);
        EXPECT_NEAR(glm::length(forwardOf(q) - glm::normalize(dir)), 0, 1e-4f);
        EXPECT_NEAR(rightOf(q).y, 0, 1e-4f) << "no roll";
    }
    EXPECT_NEAR(toEuler(lookRotation({1, 0, 0}, up, keep)).y, 90, 1e-3f) << "a positive heading turns right";
    // None of these gives a usable heading: no length, next to no length, straight along up, and
    // not a number.
    for (const Vec3 none : {Vec3(0), Vec3(1e-9f, 0, 0), Vec3(0, 4, 0), Vec3(NAN, 0, 0)}) {
        const Quat q = lookRotation(none, up, keep);
        // The absolute value accepts the negated quaternion too, since it stands for the same
        // rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, keep)), 1, 1e-6f);
    }
}

// ---- in a physics world ----------------------------------------------------------------------------

class RoadTest : public PhysicsWorld {
protected:
    RoadTest() { registerRoadTypes(engine.types()); }
};

TEST_F(RoadTest, VectorMoverSlidesAlongItsObjectsTurnedAxesUnscaled) {
    GameObject& o = object("Part", {1, 0, 0});
    o.setRotation(fromEuler({0, 90, 0}));
    o.setLocalScale(Vec3(3));
    auto& m = o.add<VectorMover>();
    // Over 2 s at speed 0.5 the offsets come out as 1 up and 2 along the object's own z. Were the
    // scale of 3 applied, it would travel three times as far.
    m.x = 0, m.y = 1, m.z = 2, m.speed = 0.5f;
    seconds(2);
    // Own +z is world +x after a quarter turn right.
    EXPECT_NEAR(glm::length(o.position() - Vec3(1 + 2, 1, 0)), 0, 0.03f);
    m.setEnabled(false);
    const Vec3 stopped = o.position();
    seconds(1);
    EXPECT_EQ(o.position(), stopped);
}

TEST_F(RoadTest, WaypointMoverStateIsReadableButNotSettable) {
    GameObject& o = object("Walker");
    auto& m = o.add<WaypointMover>();
    m.points = {{0, 0, 10}};
    frames(2);
    const TypeInfo& t = *engine.types().find("WaypointMover");
    ASSERT_NE(t.field("isMoving"), nullptr);
    EXPECT_EQ(std::get<bool>(t.field("isMoving")->read(m, -1)), true);
    m.pause();
    EXPECT_EQ(std::get<bool>(t.field("isPaused")->read(m, -1)), true);
    EXPECT_EQ(std::get<double>(t.field("currentPoint")->read(m, -1)), 0);
    // The state can be read through the type information, but a scene that tries to set it gets an
    // error.
    EXPECT_THROW(t.field("isMoving")->load(m, true, LoadContext{}), FieldError);
}

TEST_F(RoadTest, APathWithoutPointsLeavesTheCarWhereItStands) {
    GameObject& path = object("Path");
    GameObject& car = object("Car", {5, 0, 5});
    car.setRotation(fromEuler({0, 30, 0}));
    auto& f = car.add<CharterScript>();
    // The points of a path are its child objects, and this one has none. Despite its speed the car
    // must keep both its place and its heading.
    f.pathsGiven.reset(&path);
    f.speed = 10;
    seconds(1);
    EXPECT_EQ(car.position(), Vec3(5, 0, 5));
    EXPECT_NEAR(toEuler(car.rotation()).y, 30, 1e-3f);
}

TEST_F(RoadTest, ACarOnItsOnlyPointKeepsItsHeading) {
    GameObject& path = object("Path");
    object("P0", {0, 0, 4}, &path);
    GameObject& car = object("Car");
    auto& f = car.add<CharterScript>();
    f.pathsGiven.reset(&path);
    f.speed = 8;
    // At speed 8 the point 4 away is reached after half a second. For the rest of the time there
    // is no direction left to face, so the heading it came with has to hold.
    seconds(2);
    EXPECT_NEAR(glm::length(car.position() - Vec3(0, 0, 4)), 0, 1e-4f);
    EXPECT_NEAR(car.forward().z, 1, 1e-4f) << "still facing the way it came";
    EXPECT_EQ(f.counter, 0);
}

TEST_F(RoadTest, TheGateRotatorRunsOneSequencePerEnablingEvenWhenPausedMidSwing) {
    GameObject& arm = object("Arm");
    auto& up = arm.add<PahtakMove>(); // enabled as it is added: one swing
    // Long enough for the first swing to finish, after which the behaviour switches itself off.
    // The arm is then set back to no rotation so that the second swing is measured from zero.
    seconds(1.2f);
    ASSERT_FALSE(up.enabled());
    arm.setRotation(Quat(1, 0, 0, 0));
    const int before = engine.runningRoutines();
    up.setEnabled(true);
    frames(20);
    // Stops time about a third of a second into the swing. Frames go on running, and none of them
    // may start a second sequence beside the waiting one.
    engine.setTimeScale(0);
    frames(300);
    EXPECT_EQ(engine.runningRoutines(), before + 1);
    engine.setTimeScale(1);
    seconds(1.2f);
    EXPECT_FALSE(up.enabled());
    EXPECT_EQ(engine.runningRoutines(), before);
    // Angles are read as 0 to 360, so 20 degrees upwards shows as 360 - 20 = 340.
    EXPECT_NEAR(toEuler(arm.rotation()).x, 340, 0.5f) << "about 20 degrees up";
}

TEST_F(RoadTest, ATrafficCarPressedAgainstAnotherKeepsOneCrashWait) {
    GameObject& other = object("Other", {0, 0, 3});
    other.tag = "car";
    auto& body = other.add<BoxCollider>();
    GameObject& car = object("Traffic");
    auto& mover = car.add<WaypointMover>();
    mover.points = {{0, 0, 100}};
    auto& t = car.add<TrafficCollision>();
    frames(2);
    const int before = engine.runningRoutines();
    // The contact is built by hand and passed straight to the handler, so the number and timing of
    // the touches are exact.
    Collision touch;
    touch.collider = &body;
    touch.gameObject = &other;
    // Touched again and again as it is shoved: one wait, so it is let go once, 6 s on.
    for (int i = 0; i < 30; ++i) {
        // 30 touches 6 frames apart take 3 s. If each one began its own wait, the count of running
        // routines would grow with every touch.
        t.onCollisionEnter(touch);
        frames(6);
    }
    EXPECT_EQ(engine.runningRoutines(), before + 1);
    EXPECT_TRUE(mover.isPaused());
    EXPECT_FALSE(t.once);
    // Takes the other car away so that nothing touches this one again. With the 3 s already gone,
    // 3.1 s more just passes the 6 s counted from the first touch; a wait restarted by the last
    // touch would still be running.
    other.setActive(false);
    seconds(3.1f);
    EXPECT_TRUE(t.once);
    EXPECT_EQ(engine.runningRoutines(), before);
}

TEST_F(RoadTest, PoliceMoverWithoutAMatchingCandidateKeepsTheSceneTarget) {
    GameObject& scene = object("SceneTarget", {0, 0, 20});
    GameObject& only = object("Only", {20, 0, 0});
    GameObject& police = object("Police");
    auto& p = police.add<PoliceMover>();
    p.target.reset(&scene);
    // The only candidate stands off to the side, at +x, so choosing it by mistake would show in
    // both the position and the heading.
    p.selectedPlayer.emplace_back(&only);
    p.speed = 100;
    // Set before the first frame so that it is in place when the behaviour starts. It matches no
    // candidate in the list of one, and the target from the scene has to remain.
    engine.settings().setInt("SelectedHorse", 3);
    seconds(1);
    EXPECT_NEAR(glm::length(police.position() - scene.position()), 0, 1e-4f);
    EXPECT_NEAR(police.forward().z, 1, 1e-4f) << "on the target it still faces it";
}

} // namespace
} // namespace sc::test
