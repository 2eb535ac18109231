#include "tests/platform/physics/PhysicsTestSupport.h"
#include "platform/kit/CameraClearance.h"

namespace sc::test {
namespace {

// A car whose follow point sits inside its own body, a camera 9 m behind it, and what may stand
// between: a wall, a trigger volume, the car's own rear part.
class CameraClearance : public PhysicsWorld {
protected:
    CameraClearance() {
        car.add<RigidBody>().useGravity = false;
        box(car, {2, 1, 4});
        followPoint = &object("LookAt", {0, 0.5f, 0}, &car);
    }
    Vec3 cleared() { return clearCameraPosition(engine, *followPoint, wanted); }

    GameObject& car = object("Car", {0, 1, 0});
    GameObject* followPoint = nullptr;
    const Vec3 wanted{0, 1.5f, -9};
};

TEST_F(CameraClearance, WithNothingInTheWayTheCameraStandsWhereItWants) {
    frames(1);
    EXPECT_EQ(cleared(), wanted);
}

TEST_F(CameraClearance, AWallBetweenPullsTheCameraInFrontOfIt) {
    GameObject& wall = object("Wall", {0, 1.5f, -6});
    box(wall, {10, 3, 1}); // its near face at z = -5.5
    frames(1);
    const Vec3 p = cleared();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    EXPECT_GT(p.z, -5.5f) << "in front of the wall, not inside or behind it";
    EXPECT_LT(p.z, -4.5f) << "pulled in only as far as needed";
}

TEST_F(CameraClearance, TriggersAndTheCarsOwnPartsDoNotPullItIn) {
    GameObject& volume = object("Volume", {0, 1.5f, -6});
    box(volume, {10, 3, 1}, true);
    GameObject& towBar = object("TowBar", {0, 0.5f, -3}, &car); // a part of the car behind its body
    box(towBar, {0.5f, 0.5f, 1.5f});
    frames(1);
    EXPECT_EQ(cleared(), wanted);
}

TEST_F(CameraClearance, AWallTouchingTheCarLeavesTheCameraOnItsSideOfTheWall) {
    GameObject& wall = object("Wall", {0, 1.5f, -2.6f});
    box(wall, {10, 3, 1}); // near face at z = -2.1, just behind the car's tail
    frames(1);
    const Vec3 p = cleared();
    EXPECT_GT(p.z, -2.1f);
    EXPECT_LE(p.z, followPoint->position().z);
}

// A follow camera behind and above the car, and what its line meets: the deck of a footbridge
// the car is under, or has just come out from under, brings it down below the deck at its
// distance (so it neither stands under the deck's edge looking through it nor comes into the
// car's back); a wall behind the car pulls it in as before.
TEST_F(CameraClearance, ADeckOverheadBringsTheFollowCameraDownUnderItAWallPullsItIn) {
    struct Row { const char* what; Vec3 at, size; bool lowered; };
    const Row rows[] = {
        {"a deck over the car", {0, 2.8f, -1}, {10, 1, 3}, true},            // underside at y = 2.3
        {"a deck just behind the car", {0, 2.8f, -4}, {10, 1, 3}, true},     // from z = -5.5 to -2.5
        {"a wall behind the car", {0, 4, -6}, {10, 8, 1}, false},  // near face at z = -5.5
    };
    const Vec3 high{0, 5, -9};
    for (const Row& row : rows) {
        GameObject& solid = object(row.what, row.at);
        box(solid, row.size);
        frames(1);
        bool lowered = false;
        const Vec3 p = clearCameraPosition(engine, *followPoint, high, lowered);
        EXPECT_EQ(lowered, row.lowered) << row.what;
        if (row.lowered) {
            EXPECT_LE(p.y, 2.3f - 0.4f) << row.what << ": well below the underside";
            EXPECT_NEAR(p.z, high.z, 1e-3f) << row.what << ": at its distance";
            const Vec3 line = p - followPoint->position();
            EXPECT_FALSE(PhysicsSystem::of(engine)->raycast(followPoint->position(), glm::normalize(line), glm::length(line), false))
                << row.what << ": the car in sight";
        } else {
            EXPECT_GT(p.z, -5.5f) << row.what << ": in front of it";
        }
        engine.destroy(&solid);
        frames(1);
    }
}

} // namespace
} // namespace sc::test
