/*
 * Checks the camera that follows a target, and the angle interpolation it depends on. lerpAngle is
 * tried alone on a table, while the fixture places a camera and a target by hand, runs engine
 * frames and compares position and heading. Except where CameraSwitch is tested, the expected
 * numbers rest on the component's own defaults, 10 behind, 5 above and a heading rate of 3 per
 * second, so changing a default breaks these tests.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "vehicle/SmoothFollow.h"

namespace sc {
namespace {

// Degrees on the circle: 359 and -1 are the same heading.
float wrapped(float deg) {
    // fmod keeps the sign of its input, so -170 stays -170 and needs the extra turn to become 190,
    // while 740 becomes 20.
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360 : deg;
}

TEST(LerpAngle, GoesTheShortWayRound) {
    struct Case {
        float from, to, t, expected;
    };
    // From 350 to 10 the short way is +20, so half of it gives 360. A t of 2 or -1 is held to 1 or
    // 0, and a target two full turns away counts as no turn.
    const Case cases[] = {
        {170, -170, 0.5f, 180}, {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45},
        {0, 270, 1, -90},       {0, 90, 2, 90},       {0, 90, -1, 0},     {20, 20 + 720, 0.5f, 20},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(wrapped(lerpAngle(c.from, c.to, c.t)), wrapped(c.expected), 1e-3f) << c.from << " -> " << c.to;
}

class SmoothFollowTest : public ::testing::Test {
protected:
    SmoothFollowTest() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        registerGameTypes(engine.types());
        cam = &engine.createObject("Camera");
        follow = &cam->add<SmoothFollow>();
        target = &engine.createObject("Target");
    }
    void place(GameObject& o, Vec3 at, float heading) {
        o.setPosition(at);
        o.setRotation(fromEuler({0, heading, 0}));
    }
    Log log;
    Engine engine;
    GameObject* cam = nullptr;
    GameObject* target = nullptr;
    SmoothFollow* follow = nullptr;
};

TEST_F(SmoothFollowTest, WithoutATargetTheCameraStaysPut) {
    place(*cam, {1, 2, 3}, 40);
    engine.frame();
    EXPECT_NEAR(glm::length(cam->position() - Vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(cam->eulerAngles().y, 40, 1e-3f);
}

TEST_F(SmoothFollowTest, SitsBehindAndAboveTheTargetLookingAtIt) {
    follow->target.reset(target);
    place(*target, {5, 1, 5}, 90);
    // Height and heading already fit, so smoothing has nothing to change and one frame is enough.
    // The distance is not smoothed: x goes from 0 straight to 5 - 10 = -5.
    place(*cam, {0, 6, 5}, 90); // already behind it: heading 90, height 1 + 5
    engine.frame();
    EXPECT_NEAR(glm::length(cam->position() - Vec3(-5, 6, 5)), 0, 1e-3f);
    const Vec3 toTarget = glm::normalize(target->position() - cam->position());
    EXPECT_NEAR(glm::dot(cam->forward(), toTarget), 1, 1e-4f);
    EXPECT_NEAR(cam->right().y, 0, 1e-4f) << "world up stays up";
}

TEST_F(SmoothFollowTest, ATurningTargetIsFollowedTheShortWayRound) {
    follow->target.reset(target);
    struct Case {
        float camHeading, targetHeading;
        float direction; // +1: the heading grows, -1: it shrinks
    };
    // The pair 179 and 181 lies on either side of the half turn, where the direction flips.
    for (const Case c : {Case{350, 10, +1}, Case{10, 350, -1}, Case{170, 190, +1}, Case{0, 179, +1}, Case{0, 181, -1}}) {
        place(*target, {0, 0, 0}, c.targetHeading);
        // Height 5 is already the wanted height above a target at 0, so only the heading moves.
        place(*cam, {0, 5, 0}, c.camHeading);
        engine.frame();
        // One frame at 3 per second moves it 5 % of the short way.
        float moved = wrapped(cam->eulerAngles().y - c.camHeading);
        // Folds the turn into -180 to 180. From 10 towards 350 the camera turns by -1, which
        // wrapped gives as 359 and this line makes -1 again.
        if (moved > 180) moved -= 360;
        float shortWay = wrapped(c.targetHeading - c.camHeading);
        if (shortWay > 180) shortWay -= 360;
        EXPECT_GT(moved * c.direction, 0) << c.camHeading << " -> " << c.targetHeading;
        EXPECT_NEAR(moved, shortWay * 3 / 60, 0.05f) << c.camHeading << " -> " << c.targetHeading;
    }
}

TEST_F(SmoothFollowTest, AtTimeScaleZeroHeadingAndHeightHoldButTheCameraStillSitsBehind) {
    follow->target.reset(target);
    place(*target, {10, 0, 10}, 120);
    place(*cam, {0, 7, 0}, 30);
    engine.setTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.frame();
    // The camera's own heading of 30 and height of 7 are kept, not the target's 120 and 5; only
    // the place 10 behind the target is taken up.
    const Vec3 expected = Vec3(10, 7, 10) - forwardOf(fromEuler({0, 30, 0})) * 10.0f;
    EXPECT_NEAR(glm::length(cam->position() - expected), 0, 1e-3f);
    EXPECT_NEAR(cam->eulerAngles().y, 30, 1e-3f);
    const Vec3 toTarget = glm::normalize(target->position() - cam->position());
    EXPECT_NEAR(glm::dot(cam->forward(), toTarget), 1, 1e-4f);
}

TEST_F(SmoothFollowTest, CameraSwitchSetsTargetDistanceAndHeight) {
    follow->CameraSwitch(target, 9.51f, 2.87f);
    EXPECT_EQ(follow->target.get(), target);
    EXPECT_FLOAT_EQ(follow->distance, 9.51f);
    EXPECT_FLOAT_EQ(follow->height, 2.87f);
}

} // namespace
} // namespace sc
