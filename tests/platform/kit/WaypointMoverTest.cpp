/*
 * Drives a WaypointMover through simulated frames and checks where its object stands, which point
 * it heads for and what state it reports. The fixture's `mover` builds the walking object with a
 * three-point route and stores it in `walker`; `visits` steps the engine and records the sequence
 * of headings, which the loop-type cases compare with a table. Frames last 1/60 s, so expected
 * places follow from speed times elapsed time. The mover's first settings are written before a
 * frame runs, because that first frame is what starts it.
 */
#include "tests/platform/core/EngineTestSupport.h"
#include "tests/platform/physics/PhysicsTestSupport.h"
#include "platform/kit/WaypointMover.h"

namespace sc::test {
namespace {

class WaypointMoverTest : public PhysicsWorld {
protected:
    // A mover on a fresh object at the origin, heading along three points 10 m apart.
    WaypointMover& mover(WaypointMover::LoopType loop, float speed = 10) {
        GameObject& o = object("Walker");
        auto& m = o.add<WaypointMover>();
        m.points = {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
        m.speed = speed;
        m.loopType = loop;
        walker = &o;
        return m;
    }
    // The points headed for, one entry each time it changes, over `secs` seconds.
    std::vector<int> visits(WaypointMover& m, float secs) {
        // Starts with the current heading, so a route that stays on one point still yields one
        // entry; comparing with the last entry keeps out repeats while a leg is under way.
        std::vector<int> out{m.currentPoint()};
        for (int i = 0; i < static_cast<int>(secs * 60); ++i) {
            engine.frame();
            if (m.currentPoint() != out.back()) out.push_back(m.currentPoint());
        }
        return out;
    }
    // Set by `mover` and null until then, so a test that builds its own object must not read it.
    GameObject* walker = nullptr;
};

TEST_F(WaypointMoverTest, MovesAtItsSpeedAndTurnsAlongTheWay) {
    auto& m = mover(WaypointMover::LoopType::Once);
    frames(31); // the first frame starts it
    EXPECT_NEAR(walker->position().x, 5, 0.2f);
    EXPECT_NEAR(walker->forward().x, 1, 1e-4f);
    seconds(1);
    // Now about 15 m along the route: the whole first leg of 10 m and 5 m of the second, so x has
    // stopped at the corner.
    EXPECT_NEAR(walker->position().x, 10, 1e-4f);
    EXPECT_NEAR(walker->position().z, 5, 0.2f);
    EXPECT_NEAR(walker->forward().z, 1, 1e-4f);
    EXPECT_TRUE(m.isMoving());
}

TEST_F(WaypointMoverTest, PauseHoldsItWhereItIsAndResumeGoesOnFromThere) {
    auto& m = mover(WaypointMover::LoopType::Once);
    frames(20);
    m.pause();
    const Vec3 held = walker->position();
    const int heading = m.currentPoint();
    seconds(2);
    EXPECT_EQ(walker->position(), held);
    EXPECT_TRUE(m.isPaused());
    EXPECT_FALSE(m.isMoving());

    m.resume();
    // One frame covers 10/60, about 0.167 m. Had the 2 s pause been counted as travel, the object
    // would jump 20 m along the route instead.
    frames(1);
    EXPECT_EQ(m.currentPoint(), heading);
    EXPECT_NEAR(glm::length(walker->position() - held), 10.0f / 60, 1e-3f) << "one frame's travel on from the hold";
    EXPECT_GT(walker->position().x, held.x);
    EXPECT_NEAR(walker->position().z, 0, 1e-5f) << "still on the same leg";
}

struct LoopCase {
    WaypointMover::LoopType loop;
    std::vector<int> expected;
    bool finished;
};

class LoopTypes : public WaypointMoverTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTypes, DecideWhatComesAfterTheLastPoint) {
    auto& m = mover(GetParam().loop);
    frames(1);
    // At 10 m/s the legs take a second each (the loop's way back to the first point 1.41 s).
    EXPECT_EQ(visits(m, 5.7f), GetParam().expected);
    EXPECT_EQ(m.isFinished(), GetParam().finished);
    if (GetParam().finished) {
        EXPECT_NEAR(glm::length(walker->position() - Vec3(0, 0, 10)), 0, 1e-4f);
    }
}

// The loop changes heading at about 1, 2, 3, 4.41 and 5.41 s, the ping-pong at 1, 2, 3, 4 and 5 s.
// Both next changes come after 5.7 s, so a frame of rounding cannot alter the lists.
INSTANTIATE_TEST_SUITE_P(Kinds, LoopTypes,
                         ::testing::Values(LoopCase{WaypointMover::LoopType::Once, {0, 1, 2}, true},
                                           LoopCase{WaypointMover::LoopType::Loop, {0, 1, 2, 0, 1, 2}, false},
                                           LoopCase{WaypointMover::LoopType::PingPong, {0, 1, 2, 1, 0, 1}, false}),
                         [](const auto& i) { return std::to_string(static_cast<int>(i.param.loop)); });

TEST_F(WaypointMoverTest, FollowsTheChildrenOfAPathAndCanBeGivenANewOne) {
    GameObject& path = object("Path");
    object("A", {0, 0, 5}, &path);
    object("B", {5, 0, 5}, &path);
    GameObject& other = object("Other", {0, 0, -20});
    object("C", {5, 0, 15}, &other); // at (5, 0, -5), 10 m behind the end of the first path
    auto& m = mover(WaypointMover::LoopType::Once, 5);
    // The path's children take the place of the three points `mover` wrote: 5 m to A and 5 m to B
    // at 5 m/s take 2 s, with 0.2 s to spare.
    m.path.reset(&path);
    seconds(2.2f);
    EXPECT_NEAR(glm::length(walker->position() - Vec3(5, 0, 5)), 0, 1e-4f);
    EXPECT_TRUE(m.isFinished());

    // What a trigger does to send an enemy down another path.
    m.startOnLoad = false;
    m.stop();
    m.loopType = WaypointMover::LoopType::Loop;
    m.setPath(&other);
    m.setSpeed(10);
    m.start();
    frames(30);
    EXPECT_NEAR(walker->position().z, 0, 0.2f);
    EXPECT_NEAR(walker->position().x, 5, 1e-4f);
    seconds(1);
    EXPECT_NEAR(glm::length(walker->position() - Vec3(5, 0, -5)), 0, 1e-4f) << "sits on the one-point route";
}

TEST_F(WaypointMoverTest, WaitsForStartWhenNotStartedOnLoadAndResumeDoesNotStartIt) {
    GameObject& o = object("Walker");
    auto& m = o.add<WaypointMover>();
    m.points = {{10, 0, 0}};
    m.startOnLoad = false;
    frames(10);
    m.resume();
    frames(10);
    EXPECT_EQ(o.position(), Vec3(0));
    EXPECT_TRUE(engine.callOp(m, "Start"));
    // The speed is left at its default; 2.5 m in half a second means 5 m/s.
    seconds(0.5f);
    EXPECT_NEAR(o.position().x, 2.5f, 0.1f);
    EXPECT_TRUE(engine.callOp(m, "Stop"));
    const Vec3 at = o.position();
    frames(10);
    EXPECT_EQ(o.position(), at);
}

TEST_F(WaypointMoverTest, AKinematicBodyMovedAlongTheRouteSetsOffTriggers) {
    GameObject& gate = object("Gate", {10, 0, 0});
    box(gate, Vec3(2), true);
    probe(gate, "gate");
    auto& m = mover(WaypointMover::LoopType::Once);
    // With half sizes of 1 m and 0.5 m the boxes overlap from x = 8.5, round the corner, until z =
    // 1.5. The turn happens inside the gate and must not split the contact in two.
    box(*walker, Vec3(1));
    walker->add<RigidBody>().isKinematic = true;
    seconds(3);
    EXPECT_TRUE(m.isMoving());
    EXPECT_EQ(count("gate:triggerEnter:Walker"), 1);
    EXPECT_EQ(count("gate:triggerExit:Walker"), 1);
    EXPECT_NEAR(walker->position().z, 10, 0.5f) << "moved in the physics steps at the same speed";
}

TEST_F(WaypointMoverTest, ARouteOfOnePointIsReachedAndHeld) {
    auto& m = mover(WaypointMover::LoopType::PingPong);
    m.points = {{3, 0, 0}};
    // The 3 m take 0.3 s; for the rest of the second there is no other point to turn to, and the
    // mover still reports that it is moving.
    seconds(1);
    EXPECT_EQ(walker->position(), Vec3(3, 0, 0));
    EXPECT_TRUE(m.isMoving());
}

} // namespace
} // namespace sc::test
