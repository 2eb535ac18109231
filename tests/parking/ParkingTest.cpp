// The parking goals and hazards: the bump tally, the guide arrow and the two kinds of spot,
// with stand-ins for the dialog controller, the follow camera, the vehicle manager and the timer.
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsTestSupport.h"
#include "parking/EnableParkingArrow_ggegone.h"
#include "parking/HitParkingCar_ggegone.h"
#include "parking/Objconttt.h"
#include "parking/Parking.h"
#include "parking/ParkingTypes.h"
#include "parking/Parkingtwoo.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiText.h"
#include "shell/SharedFields.h"

namespace sc::test {
namespace {

using Tally = SharedFields::HitParkingCar_ggegone;

// The running test's call list, global because the stubs hold no link to the fixture. While it is
// null, note drops its word.
std::vector<std::string>* gCalls = nullptr;
void note(const std::string& s) {
    if (gCalls) gCalls->push_back(s);
}

class DialogsStub : public Behaviour {
public:
    void Dia_Success() { note("success"); }
    void Dia_Failed() { note("failed"); }
    unsigned needs() const override { return 0; }
};
// Keeps the three values the parking code writes, so a test can read back what the camera was told
// to follow. It moves nothing itself.
class FollowStub : public Behaviour {
public:
    Ref<GameObject> target;
    float distance = 0, height = 0;
    unsigned needs() const override { return 0; }
};
class ManagerStub : public Behaviour {
public:
    void selectoffvehicle() { note("selectoff"); }
    unsigned needs() const override { return 0; }
};
// Has no behaviour; the tests read only whether it is still enabled.
class TimerStub : public Behaviour {
public:
    unsigned needs() const override { return 0; }
};

// A world with a Main Camera that carries the dialog, follow and timer stubs, and a VManager with
// the vehicle stub. Cars, spots and labels are added by each test.
class ParkingTest : public PhysicsWorld {
protected:
    ParkingTest() {
        registerParkingTypes(engine.types());
        // The stubs are registered under the names of the real types, so parking code that asks
        // for a type, field or operation by name reaches them instead.
        engine.types().type<DialogsStub>("PanelsHandler_GGegone").op("Dia_Success", &DialogsStub::Dia_Success).op("Dia_Failed", &DialogsStub::Dia_Failed);
        engine.types().type<FollowStub>("SmoothFollow").field("target", &FollowStub::target).field("distance", &FollowStub::distance).field("height", &FollowStub::height);
        engine.types().type<ManagerStub>("VehicleManager").op("selectoffvehicle", &ManagerStub::selectoffvehicle);
        engine.types().type<TimerStub>("TimeManager_GGegone");
        // From here the stubs write to this instance's list. The destructor clears the pointer
        // before the list is gone.
        gCalls = &calls;
        // The tally is static and outlives a test, so it is cleared at both ends of the fixture.
        Tally::counter = 0;
        Tally::lastHittedcar.clear();
        GameObject& cam = object("Main Camera");
        cam.tag = "MainCamera";
        cam.add<DialogsStub>();
        follow = &cam.add<FollowStub>();
        // Starts switched off, so finding it enabled later proves that the parking code began the
        // camera show.
        follow->setEnabled(false);
        timer = &cam.add<TimerStub>();
        object("VManager").tag = "VManager";
        find("VManager").add<ManagerStub>();
    }
    ~ParkingTest() override {
        gCalls = nullptr;
        Tally::counter = 0;
        Tally::lastHittedcar.clear();
    }
    // Dereferences the result unchecked, so the object must already have been created.
    GameObject& find(const std::string& n) { return *engine.findAny(n); }
    // Makes a car at z -50, clear of the parked cars of the bump test at z 0 to 20. Its kinematic
    // body stays where setPosition puts it, and its trigger box reports an overlap without pushing
    // anything.
    GameObject& car(const std::string& name) {
        GameObject& c = object(name, {0, 0, -50});
        auto& rb = c.add<RigidBody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        auto& box = c.add<BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 1.5f, 4.4f};
        return c;
    }
    // Hands the spot a collision made by hand, so the spot tests need no physics contact and the
    // car's position does not matter. Only gameObject is filled in.
    void park(ParkingSpot& spot, GameObject& c) {
        Collision hit;
        hit.gameObject = &c;
        spot.onCollisionEnter(hit);
    }
    int calls_of(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }

    std::vector<std::string> calls;
    // Both pointers are borrowed from components added to the Main Camera, so they hold only while
    // that object lives.
    FollowStub* follow = nullptr;
    TimerStub* timer = nullptr;
};

// ---- the bump tally ------------------------------------------------------------------------------

TEST_F(ParkingTest, BumpsCountEachNewParkedCarAndTheFourthFreezesTheCarAndFailsLater) {
    GameObject& parking = car("Car blue_1");
    auto& hits = parking.add<HitParkingCar_ggegone>();
    hits.MainCamera.reset(&find("Main Camera"));
    GameObject& label = object("HitText");
    hits.HitText.reset(&label.add<UiText>());
    // Lets the tally component start before the first bump, because its start sets the tally to
    // zero.
    frames(2);
    std::vector<GameObject*> parked;
    for (const char* n : {"A", "B", "C"}) {
        // The parked cars stand at z 0, 10 and 20. The boxes are 4.2 and 4.4 long, so the moving
        // car overlaps just one of them at a time.
        GameObject& p = object(n, {10, 0, static_cast<float>(parked.size()) * 10});
        p.tag = "parkingCar";
        p.add<BoxCollider>().size = {1.8f, 1.4f, 4.2f};
        parked.push_back(&p);
    }
    // Carries no parkingCar tag, so touching it must leave the tally alone.
    GameObject& kerb = object("Kerb", {-10, 0, 0});
    kerb.add<BoxCollider>();
    struct Bump {
        GameObject* what;
        int counter;
    };
    // A counts 1. The kerb and the second touch of A leave it at 1, since A is still the last car
    // hit. B makes 2, and then A counts again as 3, because only the latest car is remembered, not
    // every car hit so far. C makes 4.
    const Bump order[] = {{parked[0], 1}, {&kerb, 1}, {parked[0], 1}, {parked[1], 2}, {parked[0], 3}, {parked[2], 4}};
    for (const Bump& b : order) {
        SCOPED_TRACE(b.what->name);
        parking.setPosition(b.what->position());
        frames(2);
        // Going back to z -50 ends the contact, so the next entry in the table begins a new one.
        parking.setPosition({0, 0, -50});
        frames(2);
        EXPECT_EQ(Tally::counter, b.counter);
    }
    EXPECT_EQ(Tally::lastHittedcar, "C");
    EXPECT_EQ(label.get<UiText>()->text, "4");
    EXPECT_EQ(parking.get<RigidBody>()->constraints, RigidBody::Constraints::FreezeAll);
    // The failure dialog opens between 3.3 s and 3.6 s from here, which is a few frames after the
    // fourth bump.
    seconds(3.3f);
    EXPECT_EQ(calls_of("failed"), 0);
    seconds(0.3f);
    EXPECT_EQ(calls_of("failed"), 1);
    // A fifth bump changes no label and fails no more, but is remembered.
    parking.setPosition(parked[1]->position());
    frames(2);
    EXPECT_EQ(Tally::counter, 5);
    EXPECT_EQ(label.get<UiText>()->text, "4");
    EXPECT_EQ(Tally::lastHittedcar, "B");
    // Longer than the first failure took to appear, so a second one would have shown by now.
    seconds(4);
    EXPECT_EQ(calls_of("failed"), 1);
}

TEST_F(ParkingTest, ANewLevelStartsTheTallyAtZero) {
    Tally::counter = 4; // a failed attempt left behind by Main
    Tally::lastHittedcar = "A";
    // Adding the component and running one frame is enough to clear both static fields.
    car("Car blue_1").add<HitParkingCar_ggegone>();
    frames(1);
    EXPECT_EQ(Tally::counter, 0);
    EXPECT_EQ(Tally::lastHittedcar, "");
}

// ---- the guide arrow -----------------------------------------------------------------------------

TEST_F(ParkingTest, TheArrowShuttlesBetweenItsEndsTurningShortOfEach) {
    GameObject& holder = object("Arrow");
    GameObject& arrow = object("Child", {0, 1, 0}, &holder);
    // The two ends are the child's own start at z 0 and B at z 2.
    GameObject& b = object("B", {0, 1, 2}, &holder);
    auto& a = holder.add<EnableParkingArrow_ggegone>();
    a.childTransform.reset(&arrow);
    a.transformB.reset(&b);
    a.sspeed = 1;
    float nearest = 1e9f, farthest = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        farthest = std::max(farthest, arrow.localPosition().z);
        // The arrow sets off from z 0, which would be the minimum of the whole run, so samples
        // count only once it has passed 1.8.
        if (farthest > 1.8f) nearest = std::min(nearest, arrow.localPosition().z); // on its way back
    }
    // The ends lie 2 apart and the arrow turns 0.1 before each, so after setting off it swings
    // between z 1.9 and z 0.1.
    EXPECT_NEAR(farthest, 1.9f, 0.02f);
    EXPECT_NEAR(nearest, 0, 0.11f);
    EXPECT_GT(nearest, 0.08f) << "turned 0.1 short of its start";
    // posA still holds the child's starting place although the child has moved since.
    EXPECT_EQ(a.posA, Vec3(0, 1, 0));
    EXPECT_EQ(a.posB, Vec3(0, 1, 2));
}

// ---- the spots -----------------------------------------------------------------------------------

TEST_F(ParkingTest, AChainOfSpotsHandsOverCarByCarAndTheLastEndsTheLevel) {
    engine.settings().setInt("SelectedPlayer", 0);
    // On level 1 the last spot plays the camera show before success; the next test covers levels
    // that skip it.
    engine.settings().setInt("level_number", 1);
    GameObject& label = object("Count");
    auto& count = label.add<UiText>();
    GameObject& first = object("Spot1");
    GameObject& last = object("Spot2");
    last.add<BoxCollider>();
    // Stays inactive until the first spot hands over through nextprk.
    last.setActive(false);
    GameObject& holder = object("Controls");
    auto& buttons = holder.add<Objconttt>();
    buttons.elvatebtn2.reset(&object("Btn2"));
    buttons.elvatebtn3.reset(&object("Btn3"));
    // Button 3 is shown and button 2 hidden at first, so the swap at the hand-over can be seen on
    // both.
    buttons.elvatebtn2->setActive(false);
    auto& s1 = first.add<Parkingtwoo>();
    s1.nextprk.reset(&last);
    s1.objcont.reset(&holder);
    s1.counterBack.reset(&count);
    // Has no nextprk but two camera targets; parking here ends the level instead of handing over.
    auto& s2 = last.add<Parkingtwoo>();
    s2.cam11.reset(&object("Cam11"));
    s2.cam22.reset(&object("Cam22"));
    GameObject& blue1 = car("Car blue_1");
    GameObject& blue2 = car("Car blue_2");
    GameObject& stranger = car("Car red");
    frames(1);

    // Not zero, so it shows both that the stranger leaves the tally alone and that the right car
    // clears it.
    Tally::counter = 2;
    park(s1, stranger);
    EXPECT_EQ(Tally::counter, 2) << "a car of another name does nothing";
    park(s1, blue1);
    EXPECT_EQ(Tally::counter, 0);
    EXPECT_EQ(count.text, "0");
    EXPECT_EQ(blue1.get<RigidBody>()->constraints, RigidBody::Constraints::FreezeAll);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(last.activeSelf());
    EXPECT_EQ(engine.settings().getInt("SelectedPlayer"), 1);
    EXPECT_EQ(engine.settings().getInt("PreviousPlayer"), 0);
    EXPECT_FALSE(buttons.elvatebtn3->activeSelf());
    EXPECT_TRUE(buttons.elvatebtn2->activeSelf());

    park(s2, blue2);
    // Both settings return to 0, so the choice no longer points at the second car.
    EXPECT_EQ(engine.settings().getInt("SelectedPlayer"), 0);
    EXPECT_EQ(engine.settings().getInt("PreviousPlayer"), 0);
    EXPECT_FALSE(timer->enabled()) << "the clock stops for the show";
    EXPECT_TRUE(follow->enabled());
    EXPECT_EQ(calls_of("selectoff"), 1);
    // The spot itself stays for the timed show, and with its box off the car cannot touch it
    // again.
    EXPECT_FALSE(last.get<BoxCollider>()->enabled());
    frames(1);
    EXPECT_EQ(follow->target.get(), s2.cam11.get());
    EXPECT_EQ(follow->distance, 10);
    EXPECT_EQ(follow->height, 5);
    // Cam11 is followed for about 5 s, then Cam22. Success is still missing at 5.1 + 4.7 = 9.8 s
    // and has come by 10.1 s, so each view lasts roughly 5 s.
    seconds(5.1f);
    EXPECT_EQ(follow->target.get(), s2.cam22.get());
    seconds(4.7f);
    EXPECT_EQ(calls_of("success"), 0);
    seconds(0.3f);
    EXPECT_EQ(calls_of("success"), 1);
}

TEST_F(ParkingTest, TheLastSpotOfStoredLevelsFourToSevenOpensSuccessAtOnce) {
    // The two ends of the range are run; 5 and 6 are not.
    for (int level : {4, 7}) {
        SCOPED_TRACE(level);
        // Both passes share the list, so the first success would otherwise make the second count
        // 2.
        calls.clear();
        engine.settings().setInt("level_number", level);
        GameObject& spot = object("Last");
        auto& s = spot.add<Parkingtwoo>();
        GameObject& blue = car("Car blue_3");
        frames(1);
        park(s, blue);
        EXPECT_EQ(calls_of("success"), 0);
        // Success comes not inside the touch but within the two frames after it.
        frames(2);
        EXPECT_EQ(calls_of("success"), 1);
        EXPECT_EQ(follow->target.get(), nullptr) << "no camera show";
        // The next pass makes objects with the same names, so these must be gone first.
        engine.destroy(&spot);
        engine.destroy(&blue);
        frames(1);
    }
}

TEST_F(ParkingTest, TwoCarSpotsHandOverFromBlueOneAndEndWithBlueTwoAndTheClockStopped) {
    engine.settings().setInt("SelectedPlayer", 0);
    GameObject& spot = object("Spot");
    auto& p = spot.add<Parking>();
    GameObject& second = object("P2");
    p.P2_L2.reset(&second);
    // One starts shown and Two hidden, the reverse of what the hand-over must leave.
    p.One.reset(&object("One"));
    p.Two.reset(&object("Two"));
    p.Two->setActive(false);
    frames(1);
    EXPECT_FALSE(second.activeSelf()) << "hidden when the spot starts";
    GameObject& blue1 = car("Car blue_1");
    park(p, blue1);
    EXPECT_FALSE(spot.activeSelf());
    EXPECT_FALSE(p.One->activeSelf());
    EXPECT_TRUE(p.Two->activeSelf());
    EXPECT_FALSE(second.activeSelf()) << "not scene 4 to 7: no second spot";
    EXPECT_EQ(engine.settings().getInt("SelectedPlayer"), 1);

    // The first car switched the spot off. It is brought back by hand so that the same spot can
    // take the second car.
    spot.setActive(true);
    GameObject& blue2 = car("Car blue_2");
    park(p, blue2);
    EXPECT_EQ(engine.settings().getInt("SelectedPlayer"), 0);
    EXPECT_FALSE(timer->enabled()) << "a won level cannot run out of time during the show";
    // The same wait as at the end of the chain: no success at 9.8 s, one by 10.1 s.
    seconds(9.8f);
    EXPECT_EQ(calls_of("success"), 0);
    seconds(0.3f);
    EXPECT_EQ(calls_of("success"), 1);
}

TEST_F(ParkingTest, MissingOptionalSpotsAreSkippedAndSaidSo) {
    GameObject& spot = object("Spot");
    // P2_L2, One and Two are left unset; the hand-over must go through without them.
    auto& p = spot.add<Parking>();
    frames(1);
    park(p, car("Car blue_1"));
    EXPECT_EQ(engine.settings().getInt("SelectedPlayer"), 1) << "still hands over";
    bool said = false;
    // Searches for a part of the message, so the rest of its wording may change.
    for (const auto& l : log.lines()) said = said || l.find("no One or Two") != std::string::npos;
    EXPECT_TRUE(said);
}

} // namespace
} // namespace sc::test
