// The elevating car from its template: the raise and lower timetable, pause and slow motion,
// commands out of turn, traffic under and against it, and how it drives raised.
#include <cmath>
#include <string>
#include <vector>

#include "tests/vehicle/ElevatorTestSupport.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiButton.h"
#include "platform/kit/VehicleController.h"
#include "platform/kit/WaypointMover.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/ElevatorScript_GGegone.h"
#include "vehicle/LeftTyreScript.h"
#include "vehicle/LerpTwo.h"
#include "vehicle/RightTyreScript.h"
#include "vehicle/SitDownLerp.h"
#include "vehicle/SitDownRightTyres.h"
#include "vehicle/SitDownleftTyres.h"

namespace sc::test {
namespace {

// The template's motion: the body climbs 1.0 m/s for 1.4 s, each wheel part slides 1.2 m/s
// for 0.55 s.
constexpr float kRise = 1.4f;
// Speed times duration: 1.0 x 1.4 = 1.4 up, and 1.2 x 0.55 = 0.66 sideways. A change to the
// template's speeds or times has to be carried over here by hand.
constexpr float kSpread = 0.66f;

// Both sides list five parts in the order shape() reads them, and expectMovedBy indexes names and
// positions with one loop up to 5, so the two lists must keep the same length.
const char* const kRight[] = {"RightTyres", "Right_Front", "Right_Rear", "WheelFR", "WheelRR"};
const char* const kLeft[] = {"LeftTyre", "Left_Front", "Left_Rear", "WheelFL", "WheelRL"};
const char* const kLegs[] = {"LeftTyre/CylinderLeftFront", "LeftTyre/CylinderLeftRear",
                             "RightTyres/CylinderRightFront", "RightTyres/CylinderRightRear"};

// Where the car's moving parts stand, in the car's own frame.
struct Shape {
    // Local y of LerpScript. Taking local positions keeps driving, being pushed or settling on the
    // suspension out of the measured motion.
    float body = 0;
    std::vector<float> right, left; // x of the five parts of each side
};

// Starts each test with the car lowered and still. The helpers read its parts by path and compare
// them with the shape stored at the start, so a test states only how far things should have moved.
class ElevatingCarTest : public ElevatorWorld {
protected:
    ElevatingCarTest() {
        load("Elevator");
        frames(30); // settled on its wheels
        rest = shape();
    }
    // Throws when the path doesn't exist, so a renamed part ends the test with its path in the
    // message instead of a null dereference.
    GameObject& part(const std::string& name) { return find("ElevatingCar/" + name); }
    template <class T> T& on(const std::string& name) { return get<T>("ElevatingCar/" + name); }
    ElevatorScript_GGegone& elevator() { return get<ElevatorScript_GGegone>("ElevatingCar"); }

    Shape shape() {
        Shape s;
        s.body = part("LerpScript").localPosition().y;
        for (const char* n : kRight) s.right.push_back(part(n).localPosition().x);
        for (const char* n : kLeft) s.left.push_back(part(n).localPosition().x);
        return s;
    }
    // Every part moved by this much from rest (the wheels outwards), within `tolerance`.
    void expectMovedBy(float rise, float spread, float tolerance, const std::string& when) {
        // Right parts move towards +x and left parts towards -x, hence the opposite signs. A raise
        // expects +0.66 on the right and -0.66 on the left.
        const Shape now = shape();
        EXPECT_NEAR(now.body - rest.body, rise, tolerance) << "body, " << when;
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(now.right[i] - rest.right[i], spread, tolerance) << kRight[i] << ", " << when;
            EXPECT_NEAR(now.left[i] - rest.left[i], -spread, tolerance) << kLeft[i] << ", " << when;
        }
    }
    // Goes through the button as a player would, so it also checks that the button can be clicked.
    // A failed ASSERT_TRUE leaves only this helper: nothing is pressed and the calling test
    // continues with its next line.
    void click(const std::string& button) {
        auto& b = get<UiButton>(button);
        ASSERT_TRUE(b.clickable()) << button;
        b.press();
        b.release();
    }
    // A mixed state, such as three legs of four, records a failure and returns false; the test
    // still runs on. Hence it can be polled every frame and will catch a single frame in which the
    // legs disagree.
    bool legsShown() {
        int shown = 0;
        for (const char* l : kLegs) shown += part(l).activeSelf() ? 1 : 0;
        EXPECT_TRUE(shown == 0 || shown == 4) << "the legs go together";
        return shown == 4;
    }
    // Solid means the collider is no trigger, which is separate from being shown: during a raise
    // the legs are visible for 84 frames before they become solid.
    bool legsSolid() {
        int solid = 0;
        for (const char* l : kLegs) solid += on<CapsuleCollider>(l).isTrigger ? 0 : 1;
        EXPECT_TRUE(solid == 0 || solid == 4);
        return solid == 4;
    }
    // Adds up 20 enabled flags, a raise and a lower mover on each of ten parts. One left on is
    // enough for true, so false proves that all of them have stopped.
    bool wheelMoversOn() {
        int on = 0;
        for (const char* n : kRight) on += part(n).get<RightTyreScript>()->enabled() + part(n).get<SitDownRightTyres>()->enabled();
        for (const char* n : kLeft) on += part(n).get<LeftTyreScript>()->enabled() + part(n).get<SitDownleftTyres>()->enabled();
        return on > 0;
    }
    // Raised and settled: the whole raise has run.
    void raise() {
        // Needs the car lowered with StandUp showing. The 180 frames are the 3.0 s until SitDown
        // appears, well past the end of the wheel motion at frame 117.
        click("HUD/StandUp");
        frames(180);
        ASSERT_TRUE(find("HUD/SitDown").activeSelf());
    }

    // Taken once in the constructor and never refreshed, so errors that build up over several
    // cycles show against the first shape.
    Shape rest;
};

// Derives from ElevatorWorld directly because the ElevatingCarTest constructor already runs 30
// frames, and this test has to change the scene before the first one.
class ElevatingCarStart : public ElevatorWorld {};

TEST_F(ElevatingCarStart, LegsHiddenAndNoWheelMoverRunsWhateverTheSceneSwitchedOn) {
    load("Elevator");
    // Before the first frame: every wheel mover on, raise and lower alike.
    GameObject& car = find("ElevatingCar");
    for (const char* n : kRight) {
        car.findChild(n)->get<RightTyreScript>()->setEnabled(true);
        car.findChild(n)->get<SitDownRightTyres>()->setEnabled(true);
    }
    for (const char* n : kLeft) {
        car.findChild(n)->get<LeftTyreScript>()->setEnabled(true);
        car.findChild(n)->get<SitDownleftTyres>()->setEnabled(true);
    }
    // Behaviours start in this frame, so whatever switches the movers off has to do it here.
    frames(1);
    for (const char* l : kLegs) EXPECT_FALSE(car.findChild(l)->activeSelf()) << l;
    for (const char* n : kRight) {
        EXPECT_FALSE(car.findChild(n)->get<RightTyreScript>()->enabled()) << n;
        EXPECT_FALSE(car.findChild(n)->get<SitDownRightTyres>()->enabled()) << n;
    }
    for (const char* n : kLeft) {
        EXPECT_FALSE(car.findChild(n)->get<LeftTyreScript>()->enabled()) << n;
        EXPECT_FALSE(car.findChild(n)->get<SitDownleftTyres>()->enabled()) << n;
    }
    EXPECT_FALSE(car.findChild("LerpScript")->get<LerpTwo>()->enabled());
    EXPECT_FALSE(car.findChild("LerpScript")->get<SitDownLerp>()->enabled());
    EXPECT_TRUE(find("HUD/StandUp").activeSelf());
    EXPECT_FALSE(find("HUD/SitDown").activeSelf());

    const float body = car.findChild("LerpScript")->localPosition().y;
    const float wheel = car.findChild("WheelFR")->localPosition().x;
    // Two seconds with exact equality afterwards: with every mover off, nothing may write these
    // positions, not even by a rounding error.
    frames(120);
    EXPECT_EQ(car.findChild("LerpScript")->localPosition().y, body);
    EXPECT_EQ(car.findChild("WheelFR")->localPosition().x, wheel);
}

// Frames after the press at which each step first showed.
struct Timetable {
    // -1 means not seen. Frames count from 1, since the loops run a frame before they look.
    int bodyStopped = -1, wheelsMoving = -1, legsSolid = -1, wheelsStopped = -1, legsHidden = -1, buttonShown = -1;
};

TEST_F(ElevatingCarTest, RaiseFollowsItsTimetableInGameTime) {
    click("HUD/StandUp");
    // No frame has run since the click, so these checks cover what the press itself does, before
    // any timed step.
    EXPECT_FALSE(find("HUD/StandUp").activeSelf()) << "hidden at once";
    EXPECT_FALSE(find("HUD/SitDown").activeSelf());
    EXPECT_TRUE(legsShown());
    EXPECT_FALSE(legsSolid()) << "pass-through while the body moves";
    EXPECT_TRUE(on<LerpTwo>("LerpScript").enabled());

    Timetable t;
    // Wheel movers are off before their turn as well as after it. Without this latch,
    // wheelsStopped would be recorded in frame 1 instead of 117.
    bool wheelsWereOn = false;
    for (int f = 1; f <= 200; ++f) {
        frames(1);
        if (t.bodyStopped < 0 && !on<LerpTwo>("LerpScript").enabled()) t.bodyStopped = f;
        if (t.wheelsMoving < 0 && on<RightTyreScript>("WheelFR").enabled()) t.wheelsMoving = f;
        if (t.legsSolid < 0 && legsSolid()) t.legsSolid = f;
        wheelsWereOn = wheelsWereOn || wheelMoversOn();
        if (wheelsWereOn && t.wheelsStopped < 0 && !wheelMoversOn()) t.wheelsStopped = f;
        if (t.buttonShown < 0 && find("HUD/SitDown").activeSelf()) t.buttonShown = f;
    }
    // 60 frames a second: 1.4 s, 1.95 s and 3.0 s after the press.
    EXPECT_EQ(t.bodyStopped, 84);
    // 1.4 s x 60 = 84. The body's stop, the wheels' start and the legs turning solid must all fall
    // in the same frame.
    EXPECT_EQ(t.wheelsMoving, 84);
    EXPECT_EQ(t.legsSolid, 84);
    // 1.4 + 0.55 = 1.95 s, and 1.95 x 60 = 117.
    EXPECT_EQ(t.wheelsStopped, 117);
    EXPECT_EQ(t.buttonShown, 180);
    EXPECT_FALSE(find("HUD/StandUp").activeSelf());
    EXPECT_TRUE(legsShown());
    expectMovedBy(kRise, kSpread, 1e-3f, "raised");
}

TEST_F(ElevatingCarTest, LowerFollowsItsTimetableAndReturnsToRest) {
    raise();
    click("HUD/SitDown");
    EXPECT_FALSE(find("HUD/SitDown").activeSelf());
    EXPECT_FALSE(legsSolid()) << "pass-through from the moment of the press";
    EXPECT_TRUE(legsShown());
    EXPECT_TRUE(on<SitDownLerp>("LerpScript").enabled());

    Timetable t;
    bool wheelsWereOn = false;
    for (int f = 1; f <= 200; ++f) {
        frames(1);
        if (t.bodyStopped < 0 && !on<SitDownLerp>("LerpScript").enabled()) t.bodyStopped = f;
        if (t.wheelsMoving < 0 && on<SitDownRightTyres>("WheelFR").enabled()) t.wheelsMoving = f;
        // Has no first-time guard, unlike the other steps: any solid frame overwrites -1, and the
        // check below needs it untouched.
        if (legsSolid()) t.legsSolid = f;
        wheelsWereOn = wheelsWereOn || wheelMoversOn();
        if (wheelsWereOn && t.wheelsStopped < 0 && !wheelMoversOn()) t.wheelsStopped = f;
        if (t.legsHidden < 0 && !legsShown()) t.legsHidden = f;
        if (t.buttonShown < 0 && find("HUD/StandUp").activeSelf()) t.buttonShown = f;
    }
    EXPECT_EQ(t.bodyStopped, 84);
    EXPECT_EQ(t.wheelsMoving, 84);
    EXPECT_EQ(t.legsSolid, -1) << "never solid while lowering";
    EXPECT_EQ(t.wheelsStopped, 117);
    // The legs disappear in the very frame the wheels finish, while the button follows 63 frames
    // later.
    EXPECT_EQ(t.legsHidden, 117);
    EXPECT_EQ(t.buttonShown, 180);
    expectMovedBy(0, 0, 1e-3f, "after a raise and a lower");

    // And once more: the car keeps its shape cycle after cycle.
    raise();
    // A second cycle measured against the original rest, so a small offset left by each cycle
    // would add up and show.
    click("HUD/SitDown");
    frames(180);
    expectMovedBy(0, 0, 1e-3f, "after two cycles");
}

TEST_F(ElevatingCarTest, APauseMidRaiseFreezesItAndTheSameTravelIsReachedAfterResume) {
    click("HUD/StandUp");
    // 42 of the body's 84 frames, so the pause falls while LerpTwo is still moving it.
    frames(42); // half-way up
    dialogs().Dia_Paused(true);
    const Shape paused = shape();
    // Frames keep running at time scale 0. Ten real seconds is longer than the whole raise, so a
    // step timed by real time would have fired by now.
    frames(600);
    const Shape held = shape();
    EXPECT_EQ(held.body, paused.body);
    EXPECT_EQ(held.right, paused.right);
    EXPECT_TRUE(on<LerpTwo>("LerpScript").enabled()) << "the motion waits, it is not cut";
    EXPECT_FALSE(find("HUD/SitDown").activeSelf());
    EXPECT_FALSE(find("HUD/StandUp").activeSelf());

    dialogs().Btn_Resume();
    // The pause must cost no game time: 180 - 42 = 138 frames remain, however long it lasted.
    EXPECT_EQ(framesUntil(400, [&] { return find("HUD/SitDown").activeSelf(); }), 180 - 42);
    expectMovedBy(kRise, kSpread, 1e-3f, "raised after a pause");
}

struct SlowCase {
    float timeScale;
    // 180 divided by the scale: 180 / 0.5 = 360 and 180 / 0.1 = 1800. The limit of 2000 in the
    // test has to stay above the largest value.
    int framesToRaise; // real frames of 1/60 s until SitDown shows
};

class ElevatingCarSlowMotion : public ElevatingCarTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(ElevatingCarSlowMotion, ARaiseTakesLongerInRealTimeAndCoversTheSameDistance) {
    // Set after the constructor has let the car settle at normal speed, so only the raise is
    // slowed.
    engine.setTimeScale(GetParam().timeScale);
    click("HUD/StandUp");
    const int n = framesUntil(2000, [&] { return find("HUD/SitDown").activeSelf(); });
    EXPECT_NEAR(n, GetParam().framesToRaise, 1);
    expectMovedBy(kRise, kSpread, 2e-3f, "raised in slow motion");
}

// Names the cases Scale100, Scale50 and Scale10. A new scale needs a different whole percentage,
// as test names must be unique.
INSTANTIATE_TEST_SUITE_P(TimeScales, ElevatingCarSlowMotion,
                         ::testing::Values(SlowCase{1, 180}, SlowCase{0.5f, 360}, SlowCase{0.1f, 1800}),
                         [](const auto& i) { return "Scale" + std::to_string(static_cast<int>(i.param.timeScale * 100)); });

TEST_F(ElevatingCarTest, CommandsOutOfTurnAreIgnoredSoTheCarKeepsItsShape) {
    // Calls the controller directly, because the button for a command out of turn is hidden and
    // click() would fail on it.
    elevator().sitDown(); // lowered already
    frames(10);
    EXPECT_FALSE(legsShown());
    EXPECT_FALSE(on<SitDownLerp>("LerpScript").enabled());
    expectMovedBy(0, 0, 1e-6f, "lower while lowered");

    elevator().bodyUp();
    frames(20);
    elevator().bodyUp(); // a key held while the button is hidden
    elevator().sitDown();
    // 20 + 160 = 180 frames from the first press. Had the second press restarted the raise,
    // SitDown would not be showing yet.
    frames(160);
    EXPECT_TRUE(find("HUD/SitDown").activeSelf());
    expectMovedBy(kRise, kSpread, 1e-3f, "one raise however many presses");

    elevator().bodyUp(); // raised already
    // Longer than a full raise, so a second one would have ended by now and doubled the travel.
    frames(200);
    expectMovedBy(kRise, kSpread, 1e-3f, "raise while raised");
    EXPECT_TRUE(find("HUD/SitDown").activeSelf());
    EXPECT_FALSE(find("HUD/StandUp").activeSelf());
}

TEST_F(ElevatingCarTest, SwitchedOffHalfWayTheMotionCompletesAtOnce) {
    click("HUD/StandUp");
    // Frame 100 lies between 84 and 117: the wheels have had about 16 of their 33 frames, roughly
    // 0.32 of 0.66.
    frames(100); // body up, wheels spreading
    GameObject& car = find("ElevatingCar");
    car.setActive(false);
    // No frame runs between the switch-off and this check, so the rest of the travel must be made
    // up inside setActive(false).
    expectMovedBy(kRise, kSpread, 0.03f, "raise cut off");
    EXPECT_TRUE(find("HUD/SitDown").activeSelf()) << "the shared button is not left hidden";
    EXPECT_TRUE(legsShown());
    EXPECT_TRUE(legsSolid());
    EXPECT_FALSE(wheelMoversOn());

    car.setActive(true);
    const Shape back = shape();
    frames(200);
    EXPECT_EQ(shape().body, back.body) << "nothing of the cut motion goes on";
    EXPECT_EQ(shape().right, back.right);

    click("HUD/SitDown");
    // Cuts the lower while the body is still coming down, about 0.5 of its 1.4, so the wheels'
    // whole return is still to come.
    frames(30);
    car.setActive(false);
    expectMovedBy(0, 0, 0.03f, "lower cut off");
    EXPECT_TRUE(find("HUD/StandUp").activeSelf());
    EXPECT_FALSE(legsShown());
    car.setActive(true);
    click("HUD/StandUp");
    frames(180);
    // The tolerance is wider here because this raise starts from wherever the two cut motions left
    // the parts.
    expectMovedBy(kRise, kSpread, 0.05f, "raised again");
}

TEST_F(ElevatingCarTest, DisablingTheControllerAloneLetsTheMotionRunOn) {
    click("HUD/StandUp");
    frames(20);
    // Only the component is disabled and the object stays active, which must not cut the motion as
    // setActive(false) does. At frame 20 the legs, wheels and button still have their steps ahead.
    elevator().setEnabled(false);
    frames(160);
    EXPECT_TRUE(find("HUD/SitDown").activeSelf());
    expectMovedBy(kRise, kSpread, 1e-3f, "raised with the controller disabled");
}

TEST_F(ElevatingCarTest, ItStandsHighAndWideEnoughForATrafficCar) {
    raise();
    const GameObject& car = find("ElevatingCar");
    // The body's underside and the legs' and tyres' inner sides, in the world.
    const Bounds body = on<BoxCollider>("LerpScript").bounds();
    // Start values beyond any real position, so the first leg on each side replaces them. The
    // loops then keep the innermost edge, the smallest x on the right and the largest on the left.
    float innerRight = 1e9f, innerLeft = -1e9f;
    for (const char* l : kLegs) {
        const Bounds b = on<CapsuleCollider>(l).bounds();
        if (b.center().x > car.position().x) innerRight = std::min(innerRight, b.min.x);
        else innerLeft = std::max(innerLeft, b.max.x);
    }
    // The collider gives a point at the wheel, so 0.16 is taken towards the car's middle to reach
    // the tyre's inner side.
    for (const char* w : {"WheelFR", "WheelRR"}) innerRight = std::min(innerRight, on<WheelCollider>(w).worldPosition().x - 0.16f);
    for (const char* w : {"WheelFL", "WheelRL"}) innerLeft = std::max(innerLeft, on<WheelCollider>(w).worldPosition().x + 0.16f);
    const Bounds traffic = get<BoxCollider>("TrafficCar").bounds();
    // Pins the traffic car's size, which the margins build on: the underside must be above 1.6 +
    // 0.3 = 1.9 and the gap wider than 1.9 + 0.6 = 2.5.
    EXPECT_NEAR(traffic.size().x, 1.9f, 1e-3f);
    EXPECT_NEAR(traffic.max.y, 1.6f, 1e-3f);
    EXPECT_GT(body.min.y, traffic.max.y + 0.3f) << "the traffic car passes under with room";
    EXPECT_GT(innerRight - innerLeft, traffic.size().x + 0.6f) << "and between the legs and wheels";
    for (const char* w : {"WheelFR", "WheelRR", "WheelFL", "WheelRL"}) EXPECT_TRUE(on<WheelCollider>(w).isGrounded()) << w;
}

// Keeps the contacts its object meets.
class ContactLog : public Component {
public:
    std::vector<std::string> met;
    // A contact may come without an object; it is logged as "?" so that it still counts as an
    // entry.
    void onCollisionEnter(const Collision& c) override { met.push_back(c.gameObject ? c.gameObject->name : "?"); }
    unsigned needs() const override { return 0; }
};

TEST_F(ElevatingCarTest, ATrafficCarPassesUnderTheRaisedCarAndRunsIntoTheLoweredOne) {
    engine.types().type<ContactLog>("ContactLog");
    struct Case {
        bool raised;
        bool meets;
    };
    // Each case reloads the scene, so the lowered run starts with both cars back in place and an
    // empty log.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.raised ? "raised" : "lowered");
        load("Elevator");
        frames(30);
        if (c.raised) raise();
        auto& contacts = find("TrafficCar").add<ContactLog>();
        const Vec3 carAt = find("ElevatingCar").position();
        get<WaypointMover>("TrafficCar").start();
        // 6 s x 8 m/s = 48 m, a little more than the 45 m path, so the mover has time to reach its
        // end.
        frames(6 * 60); // 45 m at 8 m/s
        // Looks for the car by name, as contacts with other objects may be in the log too.
        const bool met = std::count(contacts.met.begin(), contacts.met.end(), "ElevatingCar") > 0;
        EXPECT_EQ(met, c.meets);
        const float pushed = glm::length(find("ElevatingCar").position() - carAt);
        if (c.meets) {
            EXPECT_GT(pushed, 1) << "the lowered car is shoved along";
        } else {
            EXPECT_LT(pushed, 0.05f) << "the raised car is not touched";
            EXPECT_NEAR(find("TrafficCar").position().z, 25, 0.01f) << "the traffic car drove right through";
            EXPECT_NEAR(find("ElevatingCar").up().y, 1, 1e-3f);
        }
    }
}

// Top speed and a full-lock turn at it, with the throttle and steering held.
struct Drive {
    float topKmh = 0;
    // The y of the car's up vector: 1 is upright, and the 0.9 asked for below is a tilt of about
    // 26 degrees.
    float lowestUp = 1;
    float turnedDegrees = 0;
    bool allGrounded = true;
};

class ElevatingCarDriving : public ElevatingCarTest {
protected:
    // Holds full throttle for 12 s to find the top speed, then adds full steering for 4 s with the
    // throttle still held. Tilt and wheel contact are recorded only during the turn.
    Drive drive() {
        Drive d;
        auto& v = get<VehicleController>("ElevatingCar");
        GameObject& car = find("ElevatingCar");
        Input::of(engine).holdAxis("Vertical", 1);
        for (int i = 0; i < 12 * 60; ++i) {
            frames(1);
            d.topKmh = std::max(d.topKmh, v.speedKmh());
        }
        const Vec3 f0 = car.forward();
        Input::of(engine).holdAxis("Horizontal", 1);
        for (int i = 0; i < 4 * 60; ++i) {
            frames(1);
            d.lowestUp = std::min(d.lowestUp, car.up().y);
            for (const char* w : {"WheelFR", "WheelRR", "WheelFL", "WheelRL"})
                d.allGrounded = d.allGrounded && on<WheelCollider>(w).isGrounded();
        }
        const Vec3 f = car.forward();
        // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
        // The result is the angle between the two headings, 0 to 180, so a turn of 270 degrees
        // reads as 90.
        d.turnedDegrees = glm::degrees(std::acos(std::clamp(glm::dot(f0, f), -1.0f, 1.0f)));
        // Both tests' runs share one engine, so an axis left held would still be pressed while the
        // reloaded car settles and rises.
        Input::of(engine).releaseAxis("Vertical");
        Input::of(engine).releaseAxis("Horizontal");
        return d;
    }
};

TEST_F(ElevatingCarDriving, RaisedItDrivesSlowerAndSteersLessButStaysOnItsWheels) {
    const Drive lowered = drive();
    // The raised run gets a fresh scene, so it starts from standstill at the same place as the
    // lowered one.
    load("Elevator");
    frames(30);
    raise();
    const Drive raised = drive();

    EXPECT_GT(lowered.topKmh, 90);
    EXPECT_LE(raised.topKmh, 45 + 0.5f);
    EXPECT_GT(raised.topKmh, 40) << "slower, not stuck";
    EXPECT_GT(raised.lowestUp, 0.9f) << "a full-lock turn at its top speed does not tip it";
    EXPECT_TRUE(raised.allGrounded);
    EXPECT_GT(raised.turnedDegrees, 45) << "still answers the wheel";
    EXPECT_GT(lowered.lowestUp, 0.9f);
}

TEST_F(ElevatingCarTest, AControllerMissingItsPartsSaysWhichAndDoesNothingElse) {
    GameObject& bare = engine.createObject("Bare");
    auto& e = bare.add<ElevatorScript_GGegone>();
    frames(1);
    e.bodyUp();
    // Longer than a full raise, so each timed step would have come due before the next command.
    frames(200);
    e.sitDown();
    frames(200);
    bool named = false;
    // Matches part of a line only, so the message may go on to list further parts after these two.
    for (auto& line : errors()) named = named || (line.find("Bare: ElevatorScript_GGegone: not set: LerpScript, RightTyres") != std::string::npos);
    EXPECT_TRUE(named) << "the log names the missing parts";
}

} // namespace
} // namespace sc::test
