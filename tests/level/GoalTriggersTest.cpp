// The goal triggers in the fixture build: the finish block and its sound, the mission-complete
// volume, the delivery yard and the last-enemy watcher.
#include <string>
#include <vector>

#include "tests/vehicle/ElevatorTestSupport.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/ui/UiText.h"
#include "level/Failsucess.h"

namespace sc::test {
namespace {

// One frame of game time, the tolerance for delayed calls: they are run by frames, so one can land
// a step off its exact time.
constexpr double kFrame = 1.0 / 60;

class GoalTriggersTest : public ElevatorWorld {
protected:
    // Counts starts, not clips now playing, so a clip started twice counts as two.
    int clipsStarted(const std::string& clip) const {
        const auto& c = engine.system<SoundSystem>()->startedClips();
        return static_cast<int>(std::count(c.begin(), c.end(), clip));
    }
    // Drives the car ahead until the finish block holds it; returns the game time of the touch.
    double driveIntoTheFinish() {
        auto& body = get<RigidBody>("ElevatingCar");
        Input::of(engine).holdAxis("Vertical", 1);
        // The freeze is what marks the touch, so a car that is still frozen would end the wait at
        // once; callers release it first. A result of 600 means ten seconds passed without a
        // touch.
        const int n = framesUntil(600, [&] { return body.constraints == RigidBody::Constraints::FreezeAll; });
        Input::of(engine).releaseAxis("Vertical");
        EXPECT_LT(n, 600) << "the car reached the finish block";
        return engine.time().time;
    }
};

TEST_F(GoalTriggersTest, AFinishBlockHoldsTheCarAndWinsFourSecondsAfterEachTouch) {
    load("Goals");
    dialogs().stopsTime = false; // so that the second touch's call is seen too
    frames(30);
    auto& body = get<RigidBody>("ElevatingCar");

    const double first = driveIntoTheFinish();
    EXPECT_EQ(clipsStarted("finishLine"), 1) << "the finish-line sound plays on the touch";
    frames(30);
    EXPECT_LT(glm::length(body.velocity()), 0.01f) << "held where it touched";
    const Vec3 heldAt = find("ElevatingCar").position();
    frames(30);
    EXPECT_LT(glm::length(find("ElevatingCar").position() - heldAt), 1e-3f);

    // Let go, back off and touch the block again before the first call has come.
    body.constraints = RigidBody::Constraints::None;
    // Four units back along z, clear of the block, so that the next drive makes a new touch. The
    // constraints are lifted just before, as driveIntoTheFinish waits for them to return.
    find("ElevatingCar").setPosition(heldAt - Vec3(0, 0, 4));
    frames(20);
    const double second = driveIntoTheFinish();
    // Both calls have to be pending together, or the test would not show that each touch keeps its
    // own four-second delay.
    EXPECT_LT(second, first + 4) << "the second touch came before the first call";
    EXPECT_EQ(clipsStarted("finishLine"), 2);

    framesUntil(600, [&] { return dialogs().successCalls == 2; });
    ASSERT_EQ(dialogs().successTimes.size(), 2u);
    // The second touch neither cancels nor restarts the first delay: one call comes at first + 4,
    // the other at second + 4.
    EXPECT_NEAR(dialogs().successTimes[0], first + 4, kFrame);
    EXPECT_NEAR(dialogs().successTimes[1], second + 4, kFrame);
    EXPECT_TRUE(find("HUD/Success").activeSelf()) << "one dialog, however many calls";
    frames(300);
    EXPECT_EQ(dialogs().successCalls, 2);
}

TEST_F(GoalTriggersTest, TheMissionVolumeWinsThreeSecondsAfterTheShowTireEntersAndOnlyThen) {
    load("Goals");
    frames(10);
    // The car itself is not what the volume waits for.
    find("ElevatingCar").setPosition({10, 0.6f, 0});
    // Five seconds outlast the three-second delay, so a call set off by the car would have come by
    // now.
    frames(5 * 60);
    EXPECT_EQ(dialogs().successCalls, 0);

    find("ShowTire").setPosition({11.6f, 0.5f, 1.5f});
    // One frame lets the volume notice the tire; the delay is measured from the time after it.
    frames(1);
    const double entered = engine.time().time;
    framesUntil(400, [&] { return dialogs().successCalls > 0; });
    ASSERT_EQ(dialogs().successCalls, 1);
    EXPECT_NEAR(dialogs().successTimes[0], entered + 3, kFrame);
    // Leaving the volume does nothing.
    find("ShowTire").setPosition({10, 0.5f, 12});
    frames(300);
    EXPECT_EQ(dialogs().successCalls, 1);
}

// The yard's totals by the build index of its scene: one scene file, at every index.
struct YardCase {
    int buildIndex;
    // Both texts read delivered/total, so "0/4" is none of four.
    const char* trucks;
    const char* drums;
};

class DeliveryYard : public ElevatorWorld, public ::testing::WithParamInterface<YardCase> {};

TEST_P(DeliveryYard, CountsAgainstTheTotalsOfItsBuildIndex) {
    std::vector<SceneEntry> list;
    // Eight entries, indices 0 to 7, name the same scene file, so any difference in the totals
    // comes from the index alone.
    for (int i = 0; i <= 7; ++i) list.push_back({"Yard" + std::to_string(i), "scenes/Delivery.json"});
    engine.setBuildList(list);
    engine.loadSceneNow(GetParam().buildIndex);
    frames(1);
    EXPECT_EQ(get<UiText>("HUD/TruckText").text, GetParam().trucks);
    EXPECT_EQ(get<UiText>("HUD/DrumText").text, GetParam().drums);
    // Below index 3 nothing is checked: deliveries never win.
    find("Drum1/Cylinder021").setPosition({0, 1, 10});
    frames(5);
    if (GetParam().buildIndex < 3) {
        EXPECT_EQ(dialogs().successCalls, 0);
    }
}

// Indices 0 and 2 ask for nothing, 3 and 4 for drums alone, and from 5 on for trucks as well; 6
// and 7 share their totals.
INSTANTIATE_TEST_SUITE_P(BuildIndices, DeliveryYard,
                         ::testing::Values(YardCase{0, "0/0", "0/0"}, YardCase{2, "0/0", "0/0"},
                                           YardCase{3, "0/0", "0/4"}, YardCase{4, "0/0", "0/10"},
                                           YardCase{5, "0/1", "0/5"}, YardCase{6, "0/2", "0/8"},
                                           YardCase{7, "0/2", "0/8"}),
                         [](const auto& i) { return "Index" + std::to_string(i.param.buildIndex); });

class DeliveryTest : public ElevatorWorld {
protected:
    DeliveryTest() {
        load("Delivery");
        GameObject& vm = engine.createObject("VManager");
        vm.tag = "VManager";
        manager = &vm.add<ManagerStandIn>();
        frames(1);
    }
    // Each drum gets its own x in the yard, so they do not land in one another: drum 1 goes to -1,
    // drum 4 to 2. The five frames give the yard time to notice the entry.
    void deliver(int drum) {
        find("Drum" + std::to_string(drum) + "/Cylinder021").setPosition({-2.0f + drum, 1, 10});
        frames(5);
    }
    std::string drums() { return get<UiText>("HUD/DrumText").text; }
    ManagerStandIn* manager = nullptr;
};

TEST_F(DeliveryTest, AtBuildIndexThreeTheFourthDrumWinsAndEachDrumCountsOnce) {
    // The totals hang on the build index, and the counts below hold just for index 3 with its four
    // drums, so the test stops here otherwise.
    ASSERT_EQ(engine.sceneIndex(), 3);
    for (int d = 1; d <= 3; ++d) deliver(d);
    EXPECT_EQ(drums(), "3/4");
    // A drum that rolls out and back in is still one drum.
    find("Drum1/Cylinder021").setPosition({-12, 1, -8});
    frames(5);
    deliver(1);
    // Had the return counted again, this would read 4/4 and the level would be won with three
    // drums.
    EXPECT_EQ(drums(), "3/4");
    EXPECT_EQ(dialogs().successCalls, 0);

    deliver(4);
    EXPECT_EQ(drums(), "4/4");
    EXPECT_EQ(dialogs().successCalls, 1);
    EXPECT_TRUE(find("HUD/Success").activeSelf());
    EXPECT_EQ(manager->offCalls, 1) << "the player's vehicle is switched off";
    EXPECT_TRUE(get<Failsucess>("Yard").checkdrum);
    // No truck is asked for at index 3, so the truck half is met without any delivery.
    EXPECT_TRUE(get<Failsucess>("Yard").checktruck);
}

TEST_F(DeliveryTest, TheBaseEndsTheGameEvenAfterDeliveriesAndNothingCountsAfterIt) {
    deliver(1);
    deliver(2);
    // The base goes to the spot in the yard where drums are delivered, with two of the four
    // already counted.
    find("Base").setPosition({0, 1, 10});
    frames(5);
    EXPECT_EQ(dialogs().gameOverCalls, 1);
    EXPECT_TRUE(find("HUD/GameOver").activeSelf());
    EXPECT_EQ(manager->offCalls, 1);

    // With the two from before, these would make the four drums that win at this index.
    deliver(3);
    deliver(4);
    EXPECT_EQ(dialogs().successCalls, 0) << "a lost level does not turn into a won one";
    EXPECT_FALSE(find("HUD/Success").activeSelf());
}

TEST_F(DeliveryTest, TheBaseAfterTheLastDrumOpensGameOverAndNoSecondSuccess) {
    dialogs().stopsTime = false; // the game's controller would freeze the yard here
    for (int d = 1; d <= 4; ++d) deliver(d);
    ASSERT_EQ(dialogs().successCalls, 1);
    // The level is already won here, so an entry counted as a delivery could call for success a
    // second time.
    find("Base").setPosition({0, 1, 10});
    frames(5);
    EXPECT_EQ(dialogs().gameOverCalls, 1);
    EXPECT_EQ(dialogs().successCalls, 1) << "the base's entry is not also counted as a delivery";
}

class EnemyWatch : public ElevatorWorld {};

TEST_F(EnemyWatch, WithNoEnemyTheLevelIsWonTwoSecondsAfterTheStart) {
    load("Enemies");
    dialogs().stopsTime = false;
    frames(1);
    // The two seconds run from the first frame, in which the watcher already finds no enemy.
    const double started = engine.time().time;
    EXPECT_FALSE(get<SoundSource>("Player").enabled()) << "the player's sound goes quiet";
    framesUntil(300, [&] { return dialogs().successCalls > 0; });
    ASSERT_EQ(dialogs().successCalls, 1);
    EXPECT_NEAR(dialogs().successTimes[0], started + 2, kFrame);
    // Ten more seconds, five times the delay, would show a call that repeats.
    frames(600);
    EXPECT_EQ(dialogs().successCalls, 1) << "it fires once";
}

TEST_F(EnemyWatch, TheLastEnemyGoneWinsTwoSecondsLater) {
    load("Enemies");
    dialogs().stopsTime = false;
    GameObject& gangster = engine.createObject("Gangster");
    // The enemy is tagged before any frame runs, so the watcher's first look does not find the
    // level empty.
    gangster.tag = "Enemy";
    frames(600);
    EXPECT_EQ(dialogs().successCalls, 0);
    EXPECT_TRUE(get<SoundSource>("Player").enabled());
    engine.destroy(&gangster);
    frames(1);
    frames(1);
    // Read two frames after the destroy call, because the delay starts when the watcher finds
    // nobody left, not when the object is told to go.
    const double gone = engine.time().time;
    framesUntil(300, [&] { return dialogs().successCalls > 0; });
    ASSERT_EQ(dialogs().successCalls, 1);
    EXPECT_NEAR(dialogs().successTimes[0], gone + 2, kFrame);
    EXPECT_TRUE(log.contains("enemies left: 1"));
    EXPECT_TRUE(log.contains("enemies left: 0"));
}

TEST_F(EnemyWatch, WithoutADialogControllerTheWinIsLoggedNotLost) {
    load("Enemies");
    // This takes away the object that answers the dialog calls. The 200 frames are over three
    // seconds, past the two-second delay, so the win has tried to call it.
    find("Main Camera").setActive(false);
    frames(200);
    bool said = false;
    // Looks for a part of the message, as the logged line may say more around it.
    for (auto& e : errors()) said = said || e.find("cannot call PanelsHandler_GGegone.Dia_Success") != std::string::npos;
    EXPECT_TRUE(said);
}

} // namespace
} // namespace sc::test
