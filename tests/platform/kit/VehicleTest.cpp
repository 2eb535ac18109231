/*
 * Drives a simulated four-wheeled car, and the input, telemetry, damage and camera components
 * around it, and checks what comes out: speeds, positions, headings and component state.
 * VehicleTest builds the car on demand, while DrivingTest builds it on a road and lets it settle
 * before the test body begins. Tests then set pedal and steering inputs or hold keyboard axes,
 * step the engine at 60 frames a second, and compare the result with ranges rather than exact
 * figures where physics decides. Inputs keep their value until they are overwritten, so the order
 * in which a test sets and clears them matters.
 */
#include <cmath>

#include "tests/platform/physics/PhysicsTestSupport.h"
#include "platform/input/Input.h"
#include "platform/kit/KeyboardVehicleInput.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/kit/TouchVehicleInput.h"
#include "platform/kit/VehicleCameraController.h"
#include "platform/kit/VehicleController.h"
#include "platform/kit/VehicleDamage.h"
#include "platform/kit/VehicleTelemetry.h"
#include "platform/kit/VehicleViewConfig.h"
#include "platform/physics/WheelCollider.h"

namespace sc::test {
namespace {

// Building the car is left to the test, since the damage and camera tests need none. Until car()
// has run, carObject is null and wheel() must not be called.
class VehicleTest : public PhysicsWorld {
protected:
    // A 1200 kg car of ordinary build: a 1.8 × 0.6 × 4.2 m body on four wheels.
    VehicleController& car(Vec3 at = {0, 0.8f, 0}) {
        GameObject& c = object("Car", at);
        auto& rb = c.add<RigidBody>();
        rb.mass = 1200;
        rb.drag = 0.05f;
        auto& body = box(c, {1.8f, 0.6f, 4.2f});
        // The box is 0.6 m high, so with its centre at 0.35 its underside lies 0.05 m above the
        // car's origin, the height at which the wheels are mounted. The body therefore clears the
        // road only as long as the wheels carry it.
        body.center = {0, 0.35f, 0};
        // Left is -x and front is +z, in the same order as the names below. The track is 1.6 m and
        // the wheelbase 2.7 m.
        const Vec3 mounts[4] = {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) object(names[i], mounts[i], &c).add<WheelCollider>();
        carObject = &c;
        return c.add<VehicleController>();
    }
    // The lookup is dereferenced unchecked, so the name must be one of the four that car() gives
    // its wheels.
    WheelCollider& wheel(const char* name) { return *carObject->findChild(name)->get<WheelCollider>(); }
    // Runs until the predicate holds or the time is up; true when it held.
    template <class F>
    bool until(float maxSeconds, F done) {
        // The predicate is tested before each frame, so one that already holds costs no
        // simulation. A limit of 5 seconds allows at most 300 frames.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            engine.frame();
        }
        // The loop tests before it steps, so the state after the last frame still has to be looked
        // at here.
        return done();
    }

    // Not owned; it points at the car built last.
    GameObject* carObject = nullptr;
};

// A car on an endless road, settled on its wheels.
class DrivingTest : public VehicleTest {
protected:
    DrivingTest() {
        object("Road").add<PlaneCollider>();
        v = &car();
        // The car is created with its origin at 0.8 m and needs this second to drop onto its
        // suspension and come to rest.
        seconds(1);
    }
    // Yaw turned so far to the right, in degrees, tracked from the forward axis.
    float headingChange(const Vec3& from) const {
        const Vec3 f = carObject->forward();
        // The cross product gives the sign and the dot product the cosine, both on the ground
        // plane. From (0, 0, 1) to (1, 0, 0) this is atan2(1, 0), or +90 degrees. The result wraps
        // at 180, so a longer right turn would read as a left one.
        return glm::degrees(std::atan2(from.z * f.x - from.x * f.z, from.x * f.x + from.z * f.z));
    }
    VehicleController* v = nullptr;
};

TEST_F(DrivingTest, StandsOnItsWheels) {
    for (const char* n : {"FL", "FR", "RL", "RR"}) {
        EXPECT_TRUE(wheel(n).isGrounded()) << n;
        EXPECT_TRUE(wheel(n).simulated()) << n;
        EXPECT_NEAR(wheel(n).worldPosition().y, wheel(n).radius, 0.02f) << n << " sits on the road";
        // An even share of the weight is 1200 * 9.81 / 4 = 2943 N; each wheel must carry at least
        // 80% of it, about 2354 N.
        EXPECT_GT(wheel(n).suspensionForce(), 1200 * 9.81f / 4 * 0.8f) << n << " carries its quarter";
    }
    EXPECT_GT(carObject->position().y, 0.3f) << "the body is held up by the wheels, not lying on the road";
    EXPECT_NEAR(carObject->up().y, 1, 1e-4f);
    EXPECT_NEAR(glm::length(carObject->get<RigidBody>()->velocity()), 0, 0.01f);
}

// The time must be long enough to reach 95% of the cap, because the speed is checked when it runs
// out.
struct CapCase {
    float capKmh;
    float seconds;
};

class ForwardCap : public DrivingTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(ForwardCap, FullThrottleNeverExceedsTheCapAndGetsThere) {
    v->maxForwardSpeedKmh = GetParam().capKmh;
    v->throttleInput = 1;
    float top = 0;
    for (int i = 0; i < static_cast<int>(GetParam().seconds * 60); ++i) {
        engine.frame();
        // The peak is taken over each frame, so a brief overshoot fails the test even if the car
        // settles back under the cap.
        top = std::max(top, v->speedKmh());
    }
    EXPECT_LE(top, GetParam().capKmh + 1e-3f);
    EXPECT_GT(v->speedKmh(), GetParam().capKmh * 0.95f);
}

// The cap goes into the test name as a whole number, as in Kmh20, because a decimal point is not
// allowed there. Two caps with the same whole part would clash.
INSTANTIATE_TEST_SUITE_P(Caps, ForwardCap, ::testing::Values(CapCase{4, 3}, CapCase{20, 4}, CapCase{100, 10}),
                         [](const auto& i) { return "Kmh" + std::to_string(static_cast<int>(i.param.capKmh)); });

TEST_F(DrivingTest, AcceleratesBrisklyAndReversesUnderItsOwnCap) {
    v->throttleInput = 1;
    seconds(3);
    EXPECT_GT(v->speedKmh(), 50) << "a brisk start";
    EXPECT_GT(carObject->position().z, 15);

    v->throttleInput = 0;
    v->brakeInput = 1;
    ASSERT_TRUE(until(5, [&] { return std::abs(v->speedKmh()) < 0.1f; }));
    v->brakeInput = 0;
    v->reverseInput = true;
    v->throttleInput = 1;
    v->maxReverseSpeedKmh = 10;
    // Speed is signed and negative in reverse, while the reverse cap is a positive number. The
    // lowest reading is therefore the fastest one, and it is compared with -10.
    float low = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        engine.frame();
        low = std::min(low, v->speedKmh());
    }
    EXPECT_GE(low, -10 - 1e-3f);
    EXPECT_LT(v->speedKmh(), -9);
    EXPECT_EQ(v->gear(), -1);
}

TEST_F(DrivingTest, StopsOnTheBrakeAndStaysStopped) {
    v->throttleInput = 1;
    ASSERT_TRUE(until(10, [&] { return v->speedKmh() >= 60; }));
    v->throttleInput = 0;
    v->brakeInput = 1;
    const Vec3 from = carObject->position();
    ASSERT_TRUE(until(4, [&] { return std::abs(v->speedKmh()) < 0.2f; }));
    const float distance = glm::length(carObject->position() - from);
    EXPECT_GT(distance, 8) << "brakes, not a wall";
    // From 60 km/h, or 16.7 m/s, stopping within 8 to 30 m means an average deceleration of
    // roughly 17 down to 4.6 m/s².
    EXPECT_LT(distance, 30);
    const Vec3 stoppedAt = carObject->position();
    // The brake is still held during these two seconds.
    seconds(2);
    EXPECT_LT(glm::length(carObject->position() - stoppedAt), 0.05f) << "no creeping";
    EXPECT_NEAR(carObject->up().y, 1, 0.01f);
}

TEST_F(DrivingTest, TurnsRightOnFullLockWithoutRollingOver) {
    v->throttleInput = 1;
    ASSERT_TRUE(until(10, [&] { return v->speedKmh() >= 60; }));
    // Throttle stays on, so the cap is lowered to the speed just reached to keep the car from
    // gaining more in the turn.
    v->maxForwardSpeedKmh = 60;
    const Vec3 heading = carObject->forward();
    const Vec3 from = carObject->position();
    v->steerInput = 1;
    float lowestUp = 1, turned = 0;
    for (int i = 0; i < 3 * 60; ++i) {
        engine.frame();
        // An upward component of 0.95 corresponds to a tilt of about 18 degrees.
        lowestUp = std::min(lowestUp, carObject->up().y);
        // Only the first second is measured, since the heading wraps past half a circle.
        if (i < 60) turned = headingChange(heading);
    }
    EXPECT_GT(lowestUp, 0.95f) << "the car stays on its wheels";
    EXPECT_GT(turned, 20) << "a second of full right lock turns it right";
    EXPECT_GT(carObject->position().x, from.x + 10);
    for (const char* n : {"FL", "FR", "RL", "RR"}) EXPECT_TRUE(wheel(n).isGrounded()) << n;
}

TEST_F(DrivingTest, HandbrakeLocksTheRearWheels) {
    v->handbrakeInput = 1;
    v->throttleInput = 1;
    seconds(2);
    EXPECT_LT(std::abs(v->speedKmh()), 25) << "all-wheel drive, but the rear pair is held";
    // The second half shows that the rear wheels come free again: the car is braked to rest and
    // must then pull away normally.
    v->handbrakeInput = 0;
    v->throttleInput = 0;
    v->brakeInput = 1;
    seconds(3);
    v->brakeInput = 0;
    v->throttleInput = 1;
    seconds(2);
    EXPECT_GT(v->speedKmh(), 30);
}

TEST_F(DrivingTest, WheelSlidSidewaysWidensTheTrack) {
    const float right = wheel("FR").worldPosition().x, left = wheel("FL").worldPosition().x;
    // Half a metre on each side widens the track from 1.6 to 2.6 m, hence the + 1 in the last
    // check.
    for (const char* n : {"FR", "RR"}) carObject->findChild(n)->translate({0.5f, 0, 0});
    for (const char* n : {"FL", "RL"}) carObject->findChild(n)->translate({-0.5f, 0, 0});
    frames(2);
    EXPECT_NEAR(wheel("FR").worldPosition().x, right + 0.5f, 0.02f);
    EXPECT_NEAR(wheel("FL").worldPosition().x, left - 0.5f, 0.02f);
    EXPECT_NEAR(wheel("FR").groundPoint().x, right + 0.5f, 0.02f) << "the ray runs from the new mount";
    EXPECT_TRUE(wheel("FR").isGrounded());

    // Driven and turned, the wider car still runs true on all four.
    v->throttleInput = 1;
    seconds(2);
    EXPECT_GT(v->speedKmh(), 20);
    EXPECT_NEAR(carObject->up().y, 1, 0.01f);
    EXPECT_NEAR(wheel("FR").worldPosition().x - wheel("FL").worldPosition().x, right - left + 1, 0.05f);
}

TEST_F(DrivingTest, FrozenByKinematicItKeepsItsPlaceAndDrivesOnWhenReleased) {
    v->throttleInput = 1;
    ASSERT_TRUE(until(10, [&] { return v->speedKmh() >= 40; }));
    auto& rb = *carObject->get<RigidBody>();
    rb.isKinematic = true;
    // One frame lets the switch take effect before the position is noted; from then on it must
    // match exactly, although the throttle is still fully down.
    frames(1);
    const Vec3 held = carObject->position();
    seconds(1);
    EXPECT_EQ(carObject->position(), held);
    EXPECT_NEAR(wheel("FL").worldPosition().y, wheel("FL").radius, 0.3f);
    rb.isKinematic = false;
    seconds(2);
    // Well below the 40 km/h before the freeze, so the test does not demand that the old speed
    // survives it.
    EXPECT_GT(v->speedKmh(), 15);
    EXPECT_TRUE(std::isfinite(carObject->position().z));
    EXPECT_NEAR(carObject->up().y, 1, 0.01f);
}

TEST_F(VehicleTest, WheelCollidersAloneDriveSteerAndBrakeACar) {
    object("Road").add<PlaneCollider>();
    auto& v = car();
    v.setEnabled(false); // the wheels are driven by hand, as a game's own controller would
    seconds(1);
    auto& rb = *carObject->get<RigidBody>();
    for (const char* n : {"FL", "FR", "RL", "RR"}) wheel(n).motorTorque = 600;
    wheel("FL").steerAngle = wheel("FR").steerAngle = 15;
    seconds(3);
    EXPECT_GT(glm::length(rb.velocity()), 8);
    EXPECT_GT(carObject->position().x, 2) << "a positive steer angle turns right";
    EXPECT_GT(wheel("RL").rpm(), 100);
    Vec3 p;
    Quat q;
    wheel("FL").getWorldPose(p, q);
    // A pose yawed 15 degrees from the car gives sin 15 = 0.26 here, and an unsteered one gives 0.
    EXPECT_GT(glm::dot(forwardOf(q), carObject->right()), 0.2f) << "the visible front wheel is turned";
    for (const char* n : {"FL", "FR", "RL", "RR"}) {
        wheel(n).motorTorque = 0;
        wheel(n).brakeTorque = 1500;
    }
    seconds(3);
    EXPECT_LT(glm::length(rb.velocity()), 0.01f) << "at rest on its wheels, nothing moves";
}

// ---- control components -------------------------------------------------------------------------------

TEST_F(DrivingTest, SharedKeyboardInputDrivesItsTargetAndStopsWhenSwitchedOff) {
    GameObject& manager = object("Manager");
    auto& keys = manager.add<KeyboardVehicleInput>();
    // The input sits on a separate object, so it has to be told which car to drive.
    keys.target.reset(v);
    Input::of(engine).holdAxis("Vertical", 1);
    seconds(2);
    EXPECT_GT(v->speedKmh(), 15);

    // Back on the pedal: brakes first, then reverses once standing.
    Input::of(engine).holdAxis("Vertical", -1);
    // After five frames the car is still rolling forward, so the backward pedal has to mean brake
    // and not yet reverse.
    frames(5);
    EXPECT_GT(v->brakeInput, 0.9f);
    EXPECT_FALSE(v->reverseInput);
    ASSERT_TRUE(until(6, [&] { return v->speedKmh() < -3; }));

    // What a vehicle manager does to a car it takes control away from.
    keys.setEnabled(false);
    keys.target.reset();
    // The Vertical axis is still held at -1 here. If the disabled component went on writing, it
    // would overwrite these values and the car would not stand still.
    v->throttleInput = 0;
    v->brakeInput = 1;
    seconds(3);
    EXPECT_NEAR(v->speedKmh(), 0, 0.2f) << "a disabled input writes nothing";
    Input::of(engine).releaseAxis("Vertical");
}

TEST_F(DrivingTest, OwnKeyboardInputDrivesTheCarItSitsOn) {
    // No target is set: the input has to find the controller on its own object.
    carObject->add<KeyboardVehicleInput>();
    Input::of(engine).holdAxis("Vertical", 1);
    Input::of(engine).holdAxis("Horizontal", -1);
    seconds(2);
    EXPECT_GT(v->speedKmh(), 15);
    EXPECT_LT(v->steerInput, -0.9f);
    EXPECT_LT(carObject->position().x, -0.5f) << "left is left";
}

TEST_F(DrivingTest, TouchButtonsDriveThroughOperationsByName) {
    GameObject& pad = object("Pad");
    auto& touch = pad.add<TouchVehicleInput>();
    touch.target.reset(v);
    ASSERT_TRUE(engine.callOp(touch, "ThrottlePress"));
    ASSERT_TRUE(engine.callOp(touch, "RightPress"));
    frames(6); // 0.1 s: the steering is on its way, not there
    // Between 0.1 and 0.5 after a tenth of a second means the steering builds up at 1 to 5 units a
    // second, so the two seconds below are enough to reach full lock.
    EXPECT_GT(touch.steering(), 0.1f);
    EXPECT_LT(touch.steering(), 0.5f);
    seconds(2);
    EXPECT_NEAR(touch.steering(), 1, 1e-5f);
    EXPECT_GT(v->speedKmh(), 10);
    EXPECT_GT(carObject->position().x, 1);
    engine.callOp(touch, "RightRelease");
    engine.callOp(touch, "ThrottleRelease");
    engine.callOp(touch, "BrakePress");
    ASSERT_TRUE(until(5, [&] { return v->speedKmh() < -1; })) << "the brake button reverses once stopped";
    engine.callOp(touch, "HandbrakePress");
    EXPECT_TRUE(touch.handbrakePressed);
    // The brake button has been down since BrakePress, so both flags are set when the component is
    // switched off.
    touch.setEnabled(false);
    EXPECT_FALSE(touch.brakePressed) << "switched off, it lets go of every button";
    EXPECT_FALSE(touch.handbrakePressed);
}

TEST_F(DrivingTest, TelemetryReadsTheCarItPointsAt) {
    GameObject& hud = object("Hud");
    auto& t = hud.add<VehicleTelemetry>();
    v->throttleInput = 1;
    seconds(1);
    EXPECT_EQ(t.speedKmh, 0) << "no car yet";
    t.target.reset(v);
    frames(1);
    // The reading has to come from the same frame. A car gaining 50 km/h in 3 seconds gains about
    // 0.28 km/h per frame, far more than this tolerance.
    EXPECT_NEAR(t.speedKmh, v->speedKmh(), 1e-4f);
    EXPECT_GT(t.speedKmh, 10);
    EXPECT_GT(t.engineRpm, v->idleRpm);
    EXPECT_GE(t.gear, 1);
    EXPECT_TRUE(t.grounded);
}

// ---- damage and cameras --------------------------------------------------------------------------------

TEST_F(VehicleTest, HardKnocksDamageAndTheRepairKeyWorksOnlyWhenAllowed) {
    ground();
    GameObject& crate = object("Crate", {0, 8, 0});
    box(crate, Vec3(1));
    crate.add<RigidBody>().mass = 500;
    auto& d = crate.add<VehicleDamage>();
    seconds(2);
    // Bounces and resting contact after the fall must not be counted as further impacts.
    EXPECT_EQ(d.impacts, 1);
    EXPECT_GT(d.damage, 0.05f);

    d.enableRepairKey = false;
    Input::of(engine).queueKey("R", true);
    frames(1);
    // The key is released so that the next press counts as a new one.
    Input::of(engine).queueKey("R", false);
    frames(1);
    EXPECT_GT(d.damage, 0);
    d.enableRepairKey = true;
    Input::of(engine).queueKey("R", true);
    frames(1);
    EXPECT_EQ(d.damage, 0);
}

TEST_F(VehicleTest, CameraModesComeInTheKitsOrder) {
    GameObject& cam = object("Main Camera");
    auto& c = cam.add<VehicleCameraController>();
    // The numbers matter because SetMode is called by name with a plain integer, as below with 0
    // for Fixed.
    EXPECT_EQ(static_cast<int>(VehicleCameraController::Mode::Fixed), 0);
    EXPECT_EQ(static_cast<int>(VehicleCameraController::Mode::SmoothFollow), 1);
    EXPECT_EQ(static_cast<int>(VehicleCameraController::Mode::MouseOrbit), 2);

    GameObject& anchor = object("Anchor", {4, 5, 6});
    anchor.setEulerAngles({10, 20, 0});
    c.fixedAnchor.reset(&anchor);
    ASSERT_TRUE(engine.callOp(c, "SetMode", 0));
    frames(1);
    EXPECT_NEAR(glm::length(cam.position() - anchor.position()), 0, 1e-5f);
    EXPECT_NEAR(glm::dot(cam.forward(), anchor.forward()), 1, 1e-5f);
}

TEST_F(VehicleTest, SmoothFollowSitsBehindTheTargetAndEasesAfterIt) {
    GameObject& cam = object("Main Camera");
    auto& c = cam.add<VehicleCameraController>();
    GameObject& target = object("Target", {0, 0, 0});
    c.followTarget.reset(&target);
    c.followDistance = 8;
    c.followHeight = 3;
    // Makes the next frame put the camera straight at its goal instead of easing towards it. With
    // the target at the origin facing +z, that is 3 m up and 8 m behind.
    c.resetSmoothing();
    frames(1);
    EXPECT_NEAR(glm::length(cam.position() - Vec3(0, 3, -8)), 0, 1e-4f);
    EXPECT_GT(cam.forward().z, 0.9f) << "looking at the target";

    target.setEulerAngles({0, 90, 0}); // turns to face +x: the camera swings round, not at once
    frames(1);
    // The goal has moved to (-8, 3, 0). After one frame x must have left 0 without having arrived
    // at -8.
    EXPECT_LT(cam.position().x, -0.1f);
    EXPECT_GT(cam.position().x, -7.9f);
    c.resetSmoothing();
    frames(1);
    EXPECT_NEAR(glm::length(cam.position() - Vec3(-8, 3, 0)), 0, 1e-3f);

    // Another driver had the camera; switched back on, it eases in from there.
    c.setEnabled(false);
    cam.setPosition({0, 20, 20});
    c.setEnabled(true);
    frames(1);
    // Easing has to start from where the camera was left, (0, 20, 20). A jump to the goal would
    // give y = 3 and z = 0.
    EXPECT_GT(cam.position().y, 15);
    EXPECT_GT(cam.position().z, 1);
    seconds(5);
    EXPECT_NEAR(glm::length(cam.position() - Vec3(-8, 3, 0)), 0, 0.05f);
}

TEST_F(VehicleTest, PointedAtACarItUsesTheCarsViewConfiguration) {
    GameObject& cam = object("Main Camera");
    auto& c = cam.add<VehicleCameraController>();
    GameObject& truck = object("Truck", {10, 0, 0});
    GameObject& look = object("LookAt", {0, 2, 0}, &truck);
    auto& view = truck.add<VehicleViewConfig>();
    view.lookAtPoint.reset(&look);
    view.viewDistance = 14;
    view.viewHeight = 10;
    c.setTarget(&truck);
    frames(1);
    EXPECT_EQ(c.followTarget.get(), &look);
    EXPECT_EQ(c.followDistance, 14);
    EXPECT_EQ(c.followHeight, 10);
    // The look-at point is at (10, 2, 0) in the world; 10 m up and 14 m back from it gives (10,
    // 12, -14). One frame is enough here without a call to resetSmoothing().
    EXPECT_NEAR(glm::length(cam.position() - Vec3(10, 12, -14)), 0, 1e-3f);

    GameObject& plain = object("Plain", {-5, 0, 0});
    // Without a view configuration the object itself becomes the follow target.
    c.setTarget(&plain);
    EXPECT_EQ(c.followTarget.get(), &plain);
}

} // namespace
} // namespace sc::test
