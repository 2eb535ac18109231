// The level flow in the packaged gameplay scene: result dialogs, the unlock rule, the timer,
// the set-up and the vehicles on the physics.
#include "tests/level/LevelTestSupport.h"
#include "level/StartGameMission.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Animation.h"
#include "platform/physics/RigidBody.h"
#include "platform/kit/TouchVehicleInput.h"
#include "platform/ui/UiButton.h"
#include "platform/kit/VehicleController.h"
#include "platform/kit/VehicleDamage.h"
#include "platform/kit/VehicleTelemetry.h"
#include "platform/physics/WheelCollider.h"
#include "shell/VehicleManager.h"

namespace sc::test {
namespace {

using Calls = std::vector<std::string>;

class LevelFlowTest : public GamePlayWorld {
protected:
    LevelFlowTest() {
        // Each id has its own short text, so the recorded ad calls can be compared as strings and
        // the two small banners told apart.
        AdIDs::_bannerAdUnitId = "banner";
        AdIDs::_bannerAdUnit2Id = "banner2";
        AdIDs::_BigBannerAdUnitId = "big";
        AdIDs::_interstitialOnGpEndId = "end";
    }
    // The ad calls of one result dialog, in order. There are five, which is why the tests below
    // split a longer record at 5.
    const Calls endOfPlay{"show-interstitial end", "request-interstitial end", "show-banner banner2", "hide-banner banner",
                          "show-banner big"};
};

TEST_F(LevelFlowTest, EveryButtonOfTheSceneIsBoundToAnOperationThatExists) {
    loadLevel(0);
    int bindings = 0;
    engine.forEachObject([&](GameObject& o) {
        // An object may carry several buttons, and each has three separate lists of bindings to go
        // through.
        for (UiButton* b : o.getAll<UiButton>())
            for (const auto* list : {&b->onClick, &b->onPress, &b->onRelease})
                for (const OpBinding& bind : *list) {
                    ++bindings;
                    GameObject* target = bind.target.get();
                    // A fatal check leaves just this call of the lambda: the rest of the object is
                    // skipped, but the walk goes on to the next one.
                    ASSERT_NE(target, nullptr) << o.path();
                    Component* c = target->getByTypeName(bind.behaviour);
                    ASSERT_NE(c, nullptr) << o.path() << ": " << bind.behaviour;
                    EXPECT_NE(c->type().op(bind.op), nullptr) << o.path() << ": " << bind.behaviour << "." << bind.op;
                }
    });
    // Without this, a scene whose buttons had no bindings would pass with nothing checked.
    EXPECT_GT(bindings, 20);
    EXPECT_EQ(errors(), Calls{});
}

TEST_F(LevelFlowTest, ASecondResultRepeatsOnlyTheAdCalls) {
    loadLevel(0);
    startMission();
    // Drops the calls made by loading and starting, so that the record holds the result's own.
    ads.clear();
    panels().Dia_Success();
    EXPECT_EQ(ads, endOfPlay);
    EXPECT_EQ(countClips("levelComplete"), 2u) << "once on its own and once as the main camera's clip";
    // Taken after the first success, when the unlock rule has already run; a second run would move
    // it on.
    const int missionsOpen = engine.settings().getInt("MissionOpen");

    ads.clear();
    panels().Dia_Failed();
    panels().Dia_Success();
    // Two further results give 2 * 5 = 10 calls, although neither opens a dialog or starts a clip.
    EXPECT_EQ(ads.size(), 2 * endOfPlay.size());
    EXPECT_EQ(Calls(ads.begin(), ads.begin() + 5), endOfPlay);
    EXPECT_EQ(Calls(ads.begin() + 5, ads.end()), endOfPlay);
    EXPECT_EQ(countClips("levelFailed"), 0u);
    EXPECT_EQ(countClips("levelComplete"), 2u);
    EXPECT_TRUE(find("SuccessDialog").activeSelf());
    EXPECT_FALSE(find("FailedDialog").activeSelf());
    EXPECT_EQ(engine.settings().getInt("MissionOpen"), missionsOpen) << "the unlock rule runs once";
}

TEST_F(LevelFlowTest, AFailureFirstKeepsTheFailedDialogAndOpensNothing) {
    loadLevel(0);
    startMission();
    panels().Dia_Failed();
    panels().Dia_Success();
    // The first result settles the level, so the success that follows neither swaps the dialog nor
    // reaches the unlock rule.
    EXPECT_TRUE(find("FailedDialog").activeSelf());
    EXPECT_FALSE(find("SuccessDialog").activeSelf());
    EXPECT_EQ(engine.settings().getInt("MissionOpen"), 0);
    EXPECT_FALSE(engine.settings().hasKey("Missio1_levelOpen"));
}

TEST_F(LevelFlowTest, TheDelayedRevealSwitchesOnTheAnimationOfOuterWhenConfigured) {
    engine.settings().setInt("EnableDelayForbuttonsOnDialogs", 1);
    loadLevel(0);
    startMission();
    GameObject& outer = find("OUTER");
    ASSERT_FALSE(outer.get<Animation>()->enabled());
    panels().Dia_Paused(true);
    EXPECT_TRUE(outer.get<Animation>()->enabled());
    EXPECT_EQ(panels().outerr.get(), &outer);
    // The dialog has paused the game, so half a second of frames shows that the animation does not
    // wait for game time.
    frames(30);
    EXPECT_TRUE(outer.get<Animation>()->isPlaying("ButtonsReveal")) << "it plays in a paused game";
}

TEST_F(LevelFlowTest, WithoutTheSwitchOrWithoutOuterTheRevealIsSkipped) {
    loadLevel(0);
    startMission();
    panels().Dia_GameOver();
    EXPECT_FALSE(find("OUTER").get<Animation>()->enabled());
    // The first dialog was opened with the switch unset; now it is set but OUTER is hidden. Each
    // condition alone is enough to skip the reveal, and the dialog still has to open without an
    // error.
    engine.settings().setInt("EnableDelayForbuttonsOnDialogs", 1);
    find("OUTER").setActive(false);
    panels().Dia_TimesUp();
    EXPECT_TRUE(find("TimesUpDialog").activeSelf());
    EXPECT_EQ(errors(), Calls{});
}

struct UnlockCase {
    const char* name;
    int missionIndex;
    // Extra entries put behind the existing build list; 0 leaves the gameplay scene last.
    int scenesAfterGamePlay;
    const char* counterKey; // nullptr: none is written
    // The count starts at 2, so 3 means a mission was opened and 2 that none was.
    int missionsOpenAfter;
};

class MissionUnlockRule : public LevelFlowTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MissionUnlockRule, StoresTheCounterAndOpensAMissionOnlyWithGamePlayLast) {
    const UnlockCase& c = GetParam();
    auto list = engine.buildList();
    for (int i = 0; i < c.scenesAfterGamePlay; ++i) list.push_back({"After" + std::to_string(i), "scenes/MainMenu.json"});
    engine.setBuildList(list);
    // The selection and the count are static fields, so they are set before the level loads and do
    // not rely on what an earlier test left.
    SharedFields::MissionOneSelection_GGegone::SelectedPlayer = c.missionIndex;
    SharedFields::MissionOneSelection_GGegone::MissionOpen = 2;
    loadLevel(3);
    startMission();
    panels().Dia_Success();
    // All four keys are looked at, so a counter stored under another mission's key is caught too.
    for (const char* key : {"Missio1_levelOpen", "Missio2_levelOpen", "Missio3_levelOpen", "Missio4_levelOpen"})
        if (c.counterKey && std::string(key) == c.counterKey)
            EXPECT_EQ(engine.settings().getInt(key), 3) << key << ": the scene's build index minus 2";
        else
            EXPECT_FALSE(engine.settings().hasKey(key)) << key;
    EXPECT_EQ(SharedFields::MissionOneSelection_GGegone::MissionOpen, c.missionsOpenAfter);
    // When no mission opens, the key must be missing altogether, not merely stored with its old
    // value.
    if (c.missionsOpenAfter != 2) EXPECT_EQ(engine.settings().getInt("MissionOpen"), c.missionsOpenAfter);
    else EXPECT_FALSE(engine.settings().hasKey("MissionOpen"));
}

// Selection 0 writes the Missio1 key and 3 the Missio4 key, one higher each time. With a scene
// after the gameplay one the counter is still written but the count stays at 2; selection 4 has no
// key, so nothing is stored.
INSTANTIATE_TEST_SUITE_P(Cases, MissionUnlockRule,
                         ::testing::Values(UnlockCase{"firstMission", 0, 0, "Missio1_levelOpen", 3},
                                           UnlockCase{"fourthMission", 3, 0, "Missio4_levelOpen", 3},
                                           UnlockCase{"sceneAfterGamePlay", 1, 1, "Missio2_levelOpen", 2},
                                           UnlockCase{"noSuchMission", 4, 0, nullptr, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelFlowTest, TimeUpOpensOnceAtTheFirstFrameBelowZero) {
    loadLevel(5);
    startMission();
    int framesRun = 0;
    // Stops at 3600 frames, a minute of game time, so a timer that never runs out fails the test
    // instead of hanging it. Level 5 allows 50 seconds.
    while (timer().timeToCompleteLevel >= 0 && framesRun < 60 * 60) {
        EXPECT_FALSE(find("TimesUpDialog").activeSelf());
        engine.frame();
        ++framesRun;
    }
    // 50 seconds at 60 frames make 3000; the two frames of play cover the rounding that adds up
    // over so many steps.
    EXPECT_NEAR(framesRun, 50 * 60, 2);
    EXPECT_TRUE(find("TimesUpDialog").activeSelf());
    frames(300);
    // The ad count is the one to watch here: a repeated result adds ad calls but no clips, so a
    // second opening would not show in the clip count.
    EXPECT_EQ(countAds("show-interstitial end"), 1u);
    EXPECT_EQ(countClips("levelFailed"), 2u);
    EXPECT_TRUE(TimeManager_GGegone::isTimeOver);
}

TEST_F(LevelFlowTest, ASuccessStopsTheCountDownForGood) {
    loadLevel(0);
    startMission();
    panels().Dia_Success();
    const float left = timer().timeToCompleteLevel;
    engine.setTimeScale(1); // even with time running, the paused flag holds the timer
    frames(120);
    EXPECT_FLOAT_EQ(timer().timeToCompleteLevel, left);
    EXPECT_FALSE(find("TimesUpDialog").activeSelf());
}

TEST_F(LevelFlowTest, ACarWithoutABodyEndsTheConstraintLoopButTheLevelIsStillArranged) {
    loadLevel(0);
    auto& cars = setup().myCars;
    // The sun has no rigid body and now stands between car1 and car2. Releasing the cars goes down
    // the list and ends there, so car1 is free while car2 stays frozen.
    cars.insert(cars.begin() + 1, Ref<GameObject>(&find("Sun")));
    startMission();
    EXPECT_EQ(find("car1").get<RigidBody>()->constraints, RigidBody::Constraints::None);
    EXPECT_EQ(find("car2").get<RigidBody>()->constraints, RigidBody::Constraints::FreezeAll);
    EXPECT_TRUE(find("PPL1").activeSelf());
    EXPECT_TRUE(timer().enabled());
    // One frame has run since the timer was set, so a sixtieth of a second is already off its 70.
    EXPECT_FLOAT_EQ(timer().timeToCompleteLevel + 1.0f / 60, 70);
}

TEST_F(LevelFlowTest, ThePlayerCarStandsOnItsWheelsAndDrivesOnceReleased) {
    loadLevel(0);
    GameObject& car = find("car1");
    const Vec3 start = car.position();
    frames(60);
    EXPECT_NEAR(glm::length(car.position() - start), 0, 1e-4f) << "frozen during the briefing";
    startMission();
    // A second and a half for the released car to settle on its wheels before the ground contact
    // is checked.
    frames(90);
    for (WheelCollider* w : car.get<VehicleController>()->wheels()) EXPECT_TRUE(w->isGrounded());
    EXPECT_GT(car.up().y, 0.99f);
    // Measured after settling, so the distance below comes from driving and not from the drop. The
    // pedal is pressed once and stays down for both seconds.
    const float z = car.position().z;
    find("VManager").get<TouchVehicleInput>()->throttlePress();
    frames(120);
    EXPECT_GT(car.position().z, z + 5) << "driven forward by the HUD's pedal";
    EXPECT_EQ(errors(), Calls{});
}

TEST_F(LevelFlowTest, TheLoadedTruckOfLevel4StandsAndDrives) {
    loadLevel(4);
    startMission();
    GameObject& truck = find("LoadedTruck");
    frames(90);
    for (WheelCollider* w : truck.get<VehicleController>()->wheels()) EXPECT_TRUE(w->isGrounded());
    const float z = truck.position().z;
    find("VManager").get<TouchVehicleInput>()->throttlePress();
    frames(120);
    // The same two seconds of throttle as for the car, but with a lower bar of 3 instead of 5.
    EXPECT_GT(truck.position().z, z + 3);
    EXPECT_EQ(errors(), Calls{});
}

// The kit's rule for who drives: the manager's shared parts, or the vehicle's own without the
// override; a vehicle with no part of its own is driven by the shared one either way.
TEST_F(LevelFlowTest, WithoutTheOverrideTheVehiclesOwnPartsDrive) {
    loadLevel(0);
    GameObject& car = find("car1");
    // The car gets telemetry of its own but no touch input, so one vehicle shows both halves of
    // the rule.
    auto& ownTelemetry = car.add<VehicleTelemetry>();
    VehicleManager& vm = *find("VManager").get<VehicleManager>();
    VehicleController& v = *car.get<VehicleController>();
    VehicleTelemetry& shared = *vm.m_commonTelemetry;

    vm.overrideVehicleComponents = false;
    vm.SetupVehicleComponents(v, true);
    EXPECT_TRUE(ownTelemetry.enabled());
    EXPECT_FALSE(shared.enabled());
    EXPECT_EQ(vm.m_commonInput->target.get(), &v) << "no touch input of its own: the shared one drives";
    // Switching the vehicle off has to undo both kinds: its own part is disabled, and the shared
    // input lets go of it so that it no longer drives the car.
    vm.SetupVehicleComponents(v, false);
    EXPECT_FALSE(ownTelemetry.enabled());
    EXPECT_FALSE(car.get<VehicleDamage>()->enableRepairKey);
    EXPECT_EQ(vm.m_commonInput->target.get(), nullptr);

    // The same car with the override: its own telemetry stays off, and the shared one is enabled
    // and pointed at it.
    vm.overrideVehicleComponents = true;
    vm.SetupVehicleComponents(v, true);
    EXPECT_FALSE(ownTelemetry.enabled());
    EXPECT_TRUE(shared.enabled());
    EXPECT_EQ(shared.target.get(), &v);
    EXPECT_TRUE(car.get<VehicleDamage>()->enableRepairKey);
}

TEST_F(LevelFlowTest, SelectingAnIndexBeyondTheListChangesNothing) {
    loadLevel(0);
    VehicleManager& vm = *find("VManager").get<VehicleManager>();
    // The list holds two cars, so 1 is the last index; 2 is ignored and car1 stays selected.
    vm.SelectVehicle(2);
    EXPECT_EQ(vm.m_currentVehicleIdx, 0);
    EXPECT_EQ(vm.m_currentVehicle.get(), find("car1").get<VehicleController>());
    vm.SelectNextVehicle();
    EXPECT_EQ(vm.m_currentVehicleIdx, 0) << "car2 is hidden in level 0: nothing to switch to";
    find("car2").setActive(true);
    // With both cars active, stepping back from 0 gives 1 and stepping on from 1 gives 0.
    vm.SelectPreviousVehicle();
    EXPECT_EQ(vm.m_currentVehicleIdx, 1) << "from the first it wraps to the last";
    vm.SelectNextVehicle();
    EXPECT_EQ(vm.m_currentVehicleIdx, 0) << "from the last it wraps to the first";
    // Unlike an index past the end, -1 is taken as a choice of no vehicle: the current one is
    // cleared and car1 is left with its brake fully on.
    vm.SelectVehicle(-1);
    EXPECT_EQ(vm.m_currentVehicle.get(), nullptr);
    EXPECT_EQ(find("car1").get<VehicleController>()->brakeInput, 1);
}

// Builds a bare engine without a scene, so the test makes and links each object itself.
class StartGameMissionTest : public ::testing::Test {
protected:
    StartGameMissionTest() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        registerGameTypes(engine.types());
    }
    // Declared before the engine, which is constructed with it: members are built in this order
    // and destroyed in reverse, so the log outlives the engine.
    Log log;
    Engine engine;
};

TEST_F(StartGameMissionTest, TheEnemyCarComesASecondAfterTheStartAndLeavesAMinuteLater) {
    GameObject& dialog = engine.createObject("Dialog");
    GameObject& controls = engine.createObject("Controls");
    GameObject& car = engine.createObject("Car");
    auto& body = car.add<RigidBody>();
    GameObject& cam1 = engine.createObject("Camera1");
    GameObject& cam2 = engine.createObject("Camera2");
    GameObject& enemy = engine.createObject("Enemy");
    enemy.setActive(false);
    auto& s = engine.createObject("Starter").add<StartGameMission>();
    s.dialogMission.reset(&dialog);
    s.Controlls.reset(&controls);
    s.carPlayer.reset(&car);
    s.MainCamera1.reset(&cam1);
    s.MainCamerA2.reset(&cam2);
    s.EnemyCar.reset(&enemy);
    // The references are all set before this first frame, which puts the briefing in place:
    // controls and first camera off, car frozen.
    engine.frame();
    EXPECT_FALSE(controls.activeSelf());
    EXPECT_FALSE(cam1.activeSelf());
    EXPECT_EQ(body.constraints, RigidBody::Constraints::FreezeAll);

    // Takes effect within the call; no frame runs before the checks below.
    s.startGame();
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_TRUE(controls.activeSelf());
    EXPECT_TRUE(cam1.activeSelf());
    EXPECT_FALSE(cam2.activeSelf());
    EXPECT_EQ(body.constraints, RigidBody::Constraints::None);
    // 55 frames are about 0.92 seconds, just short of the enemy's second; the ten after them make
    // 65, about 1.08, just past it.
    for (int i = 0; i < 55; ++i) engine.frame();
    EXPECT_FALSE(enemy.activeSelf());
    for (int i = 0; i < 10; ++i) engine.frame();
    EXPECT_TRUE(enemy.activeSelf());
    // Now 3605 frames or about 60.1 seconds after the start, and the enemy is still there, since
    // its minute counts from its own arrival. Two more seconds pass the mark at 61.
    for (int i = 0; i < 59 * 60; ++i) engine.frame();
    EXPECT_TRUE(enemy.activeSelf());
    for (int i = 0; i < 2 * 60; ++i) engine.frame();
    EXPECT_FALSE(enemy.activeSelf());
}

} // namespace
} // namespace sc::test
