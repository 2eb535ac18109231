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

} // namespace
} // namespace sc::test
