/*
 * Checks small scene props by setting their fields, running engine frames and comparing the
 * transforms and flags that result. The first frame after adding a behaviour lets it start, so the
 * tests measure from after that frame. The last two tests call static helpers for screen scaling
 * and for reading the competition list directly, without running frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Animation.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiText.h"
#include "props/Anim.h"
#include "props/BottleRotate.h"
#include "props/BuildingTween.h"
#include "props/CompetitionMenu.h"
#include "props/ConstructionPath.h"
#include "props/FollowPoint.h"
#include "props/ObjectRotate.h"
#include "props/ObjectRotation.h"
#include "props/UtilsOld.h"

namespace sc {
namespace {

class PropsTest : public ::testing::Test {
protected:
    PropsTest() : engine(log) {
        log.setEcho(false);
        installPlatform(engine);
        registerGameTypes(engine.types());
    }
    // Counts 60 frames to the second, so 0.25 s is 15 frames. Rounding keeps a product that lands
    // just below a whole number from losing a frame.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i) engine.frame();
    }
    Log log;
    Engine engine;
};

float angleBetween(const Quat& a, const Quat& b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// One row per turning prop: what it is set to, how long it runs, where its axes end up.
TEST_F(PropsTest, TurningPropsTurnAsSetUp) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> setUp;
        float seconds;
        Vec3 expectedEuler;
    };
    // The expected angle is speed times time, such as 200 * 0.25 = 50 for the bottle. The
    // per-frame prop counts frames instead: 0.5 s is 30 frames of 2 degrees, so 60.
    const Case cases[] = {
        {"rotation about y only, 90 deg/s for 1 s",
         [](GameObject& o) {
             auto& r = o.add<ObjectRotation>();
             r.speed = 90;
             r.y = true;
         },
         1, {0, 90, 0}},
        {"rotation about x only",
         [](GameObject& o) {
             auto& r = o.add<ObjectRotation>();
             r.speed = 30;
             r.x = true;
         },
         1, {30, 0, 0}},
        {"fixed degrees per frame, 30 frames",
         [](GameObject& o) {
             auto& r = o.add<ObjectRotate>();
             r.xRotation = 0;
             r.yRotation = 2;
         },
         0.5f, {0, 60, 0}},
        {"bottle: 200 deg/s about its own up", [](GameObject& o) { o.add<BottleRotate>(); }, 0.25f, {0, 50, 0}},
    };
    for (const Case& c : cases) {
        GameObject& o = engine.createObject("Prop");
        c.setUp(o);
        engine.frame(); // starts; the turning begins with the next frame
        const Quat before = o.localRotation();
        seconds(c.seconds);
        // Multiplying on the right applies the turn about the prop's own axes, starting from where
        // it stood after its first frame.
        const Quat expected = before * fromEuler(c.expectedEuler);
        EXPECT_LT(angleBetween(o.localRotation(), expected), 0.5f) << c.what;
        engine.clearScene();
    }
}

TEST_F(PropsTest, ABulletSpinsAtFiveHundred) {
    GameObject& o = engine.createObject("Bullet");
    auto& r = o.add<ObjectRotation>();
    // This value does not survive the first frame, while the props in the table above keep the
    // speed they are given.
    r.speed = 3;
    engine.frame();
    EXPECT_EQ(r.speed, 500);
}

TEST_F(PropsTest, BuildingTweenPulsesToItsTopAndBackAndRestartsFromWhereItIs) {
    GameObject& o = engine.createObject("Banner");
    GameObject& sprites = engine.createObject("Sprites", &o);
    auto& t = o.add<BuildingTween>();
    t.tweenSpeed = 0.05f;
    engine.frame();
    // The test never sets this reference: the behaviour finds the child by itself in its first
    // frame.
    ASSERT_EQ(t.sprites.get(), &sprites);
    t.Tween();
    float top = 0;
    int steps = 0;
    // The step limit ends the loop if the pulse never finishes, so the test fails on the checks
    // below and does not hang.
    while (t.tweenb && steps < 1000) {
        engine.frame();
        top = std::max(top, t.size);
        ++steps;
    }
    // The size grows until it has passed maxSize, so its peak lies above the limit but by no more
    // than one step of tweenSpeed. On the way back it has to end exactly on initSize.
    EXPECT_GT(top, t.maxSize);
    EXPECT_LT(top, t.maxSize + t.tweenSpeed + 1e-4f);
    EXPECT_FLOAT_EQ(t.size, t.initSize);
    EXPECT_FLOAT_EQ(sprites.localScale().x, 1);
    EXPECT_FLOAT_EQ(sprites.localScale().z, 1);
    // Mid-pulse, on the way down: a new Tween grows again from the current size.
    t.Tween();
    while (t.scaleUpb) engine.frame();
    // Read just as scaleUpb has dropped, when the pulse has turned and would shrink from here on.
    const float falling = t.size;
    t.Tween();
    // A frame may pass without a physics step, which leaves the size as it was, so up to three
    // frames are allowed for the first change.
    for (int i = 0; i < 3 && t.size == falling; ++i) engine.frame(); // one physics step at least
    EXPECT_GT(t.size, falling);
}

TEST_F(PropsTest, ConstructionPathIsItsOffsetsAroundTheObject) {
    GameObject& o = engine.createObject("Site");
    o.setPosition({10, 0, 5});
    auto& p = o.add<ConstructionPath>();
    p.waypoints = {{1, 0, 0}, {0, 0, 2}, {-1, 0, 0}, {0, 0, -2}};
    engine.frame();
    ASSERT_EQ(p.Length(), 4);
    // The object's position plus the offset: (10, 0, 5) + (0, 0, 2). An index past the last point,
    // such as 9 below, gives the position of the object itself.
    EXPECT_EQ(p.GetPoint(1), Vec3(10, 0, 7));
    EXPECT_EQ(p.GetPoint(3), Vec3(10, 0, 3));
    EXPECT_EQ(p.GetPoint(9), Vec3(10, 0, 5));
}

// A flame under a car that rides on the car's body: the body rises above the car, and the flame
// is only switched on now and then.
TEST_F(PropsTest, AFollowerRidesOnItsPartWhereverThePartIsThisFrameAndKeepsItsOwnTurn) {
    GameObject& car = engine.createObject("Car");
    GameObject& body = engine.createObject("Body", &car);
    GameObject& flame = engine.createObject("Flame", &car);
    // Tips the flame so that its up axis points out behind the car. The follower may move it but
    // must leave this turn alone.
    flame.setLocalEulerAngles({-90, 0, 0});
    FollowPoint& follow = flame.add<FollowPoint>();
    follow.point.reset(&body);
    follow.offset = {0, -0.15f, -2.45f};
    car.setPosition({5, 0.8f, 7});
    car.setEulerAngles({0, 90, 0});
    flame.setActive(false);
    const Vec3 behind = -car.forward();
    // Lowered, on the way up, raised; the flame switched on in the middle of it.
    for (float h : {0.45f, 1.1f, 1.85f}) {
        body.setLocalPosition({0, h, 0});
        // The car faces +x, so behind is -x and the flame belongs at x 5 - 2.45 = 2.55. With the
        // body at 0.45 its height is 0.8 + 0.45 - 0.15 = 1.1.
        const Vec3 want = Vec3(5, 0.8f + h - 0.15f, 7) + behind * 2.45f;
        if (h > 1 && !flame.activeSelf()) {
            // Checked before any frame runs: the flame has to be in place the moment it is
            // switched on, or it would show for one frame where it was left.
            flame.setActive(true);
            EXPECT_LT(glm::distance(flame.position(), want), 1e-4f) << "placed as it shows, at " << h;
        }
        engine.frame();
        if (!flame.activeSelf()) continue;
        EXPECT_LT(glm::distance(flame.position(), want), 1e-4f) << h;
        EXPECT_GT(glm::dot(flame.up(), behind), 0.999f) << "still blowing backwards at " << h;
    }
    // The body then moves to 3, but the flame has to stay at the height it had with the body at
    // 1.85.
    follow.point.reset(nullptr);
    body.setLocalPosition({0, 3, 0});
    engine.frame();
    EXPECT_NEAR(flame.position().y, 0.8f + 1.85f - 0.15f, 1e-4f) << "with no part it stays put";
}

TEST_F(PropsTest, AnimPlaysTheDefaultClip) {
    GameObject& o = engine.createObject("Door");
    auto& a = o.add<Animation>();
    a.clip = "open";
    a.clips = {"open"};
    // Switched off so that the clip can only be running because play() was called.
    a.playAutomatically = false;
    auto& anim = o.add<Anim>();
    engine.frame();
    EXPECT_FALSE(a.isPlaying());
    anim.play();
    EXPECT_TRUE(a.isPlaying("open"));
}

TEST_F(PropsTest, ScreenHelpersScaleTheDesignScreen) {
    engine.setScreenSize(1600, 960);
    // The design screen is 800 x 480, so 400 across becomes 400 * 1600 / 800 = 800 and 240 down
    // becomes 240 * 960 / 480 = 480.
    EXPECT_FLOAT_EQ(UtilsOld::getX(engine, 400), 800);
    EXPECT_FLOAT_EQ(UtilsOld::percY(engine, 240), 480);
}

TEST(CompetitionList, ReadsEveryCompetitionAnywhereWithItsKnownFields) {
    const char* xml = R"(<?xml version="1.0"?>
<!DOCTYPE menu [ <!ENTITY big "lots and lots"> ]>
<menu><season><Competition><Name>Sprint</Name><Description>Short &amp; fast</Description><Colour>red</Colour></Competition></season>
<Competition><Name>&big;</Name><GoldAward>30</GoldAward></Competition></menu>)";
    std::vector<std::map<std::string, std::string>> list;
    std::string error;
    ASSERT_TRUE(CompetitionMenu::readCompetitions(xml, list, error)) << error;
    // One entry sits inside a season and the other directly under the menu, so entries are found
    // at either depth.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].at("Description"), "Short & fast");
    // A field the reader does not know is dropped without making the read fail.
    EXPECT_EQ(list[0].count("Colour"), 0u);
    EXPECT_EQ(list[1].at("GoldAward"), "30");
    // Declared entities are never expanded.
    EXPECT_EQ(list[1].at("Name").find("lots"), std::string::npos);

    // Input that breaks off has to return false, with an error that says at which byte reading
    // stopped.
    EXPECT_FALSE(CompetitionMenu::readCompetitions("<menu><Competition>", list, error));
    EXPECT_NE(error.find("byte"), std::string::npos);
}

} // namespace
} // namespace sc
