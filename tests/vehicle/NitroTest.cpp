// The nitro of a player car: the count it burns, the flame, the offer when it runs out, the
// button that goes from the screen while held, a car that its own controller steers, and the
// level's gear that gives a shared car its nitro, and the stars the offer shows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "level/PanelsHandler_GGegone.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/OpBinding.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "vehicle/NitroGear.h"
#include "vehicle/PlayerControl.h"
#include "vehicle/StarBalance.h"

namespace sc::test {
namespace {

// Each test drives a car whose button, count, flame and offer are wired by hand, then steps the
// engine and reads the results. Presses travel from the button through its bindings to
// PlayerControl; the offer and the controls are reached through the panels component on the
// camera.
class Nitro : public ::testing::Test {
protected:
    Nitro() : engine(log) {
        log.setEcho(false);
        installPlatform(engine);
        registerGameTypes(engine.types());
        // The flag is static, so it outlives the engine and the fixture. It is set here and again
        // in the destructor because one test clears it, and a leftover false would keep the offer
        // shut in later tests.
        PanelsHandler_GGegone::NitroControler = true;

        GameObject& cam = engine.createObject("Main Camera");
        offer = &engine.createObject("GetMoreNitros");
        offer->setActive(false);
        controls = &engine.createObject("GameControls");
        panels = &cam.add<PanelsHandler_GGegone>();
        panels->GetMoreNitros.reset(offer);
        panels->GameControls.reset(controls);

        // Button and count are children of the controls, so hiding the controls takes both off the
        // screen. The test with the hidden controls depends on this parentage.
        button = &engine.createObject("NitroButton", controls).add<UiButton>();
        count = &engine.createObject("Count", controls).add<UiText>();
        car = &engine.createObject("Car");
        car->add<RigidBody>().useGravity = false;
        car->add<BoxCollider>();
        flame = &engine.createObject("NitroFlame", car);
        flame->setActive(false);
        pc = &car->add<PlayerControl>();
        pc->Nitro.reset(button);
        pc->NitroText.reset(count);
        pc->NitroParticals.reset(flame);
        // The bindings name the component and the method as strings, so renaming NitroPress or
        // NitroRelease still compiles and only shows up when a press does nothing.
        button->onPress.push_back({Ref<GameObject>(car), "PlayerControl", "NitroPress", {}});
        button->onRelease.push_back({Ref<GameObject>(car), "PlayerControl", "NitroRelease", {}});
    }
    ~Nitro() override { PanelsHandler_GGegone::NitroControler = true; }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    // Members are built in declaration order and the engine's constructor takes the log, so the
    // log has to stay above it.
    Log log;
    Engine engine;
    PanelsHandler_GGegone* panels = nullptr;
    GameObject *offer = nullptr, *controls = nullptr, *car = nullptr, *flame = nullptr;
    UiButton* button = nullptr;
    UiText* count = nullptr;
    PlayerControl* pc = nullptr;
};

TEST_F(Nitro, BurnsOneUnitAFrameWhateverTheFrameTimeAndShowsTheFlameOnlyWhileItBurns) {
    pc->NitroValue = 50;
    frames(1);
    EXPECT_EQ(count->text, "50") << "the scene's count is shown from the start";
    // The burn is counted in frames, not seconds: 20 frames take 50 down to 30 whether they last a
    // sixth of a second in all or five seconds.
    for (double dt : {1.0 / 120, 1.0 / 60, 1.0 / 20, 0.25}) {
        pc->NitroValue = 50;
        frames(1, dt);
        button->press();
        frames(20, dt);
        EXPECT_EQ(pc->NitroValue, 30) << dt;
        EXPECT_EQ(count->text, "30") << dt;
        EXPECT_TRUE(flame->activeSelf()) << dt;
        button->release();
        frames(5, dt);
        EXPECT_EQ(pc->NitroValue, 30) << dt;
        EXPECT_FALSE(flame->activeSelf()) << dt;
    }
}

TEST_F(Nitro, RunningOutOpensTheOfferUntilItIsTurnedDown) {
    struct Row {
        int start;
        // Value given to the static flag; false stands for an offer that was turned down before.
        bool offerStillOn;
        bool offerShown, nitroHeld;
    };
    const std::vector<Row> rows = {
        {10, true, true, false},  // burnt out while held
        {0, true, true, false},   // a car with none opens it on its first frame
        {10, false, false, true}, // turned down earlier in the level: never again
    };
    // The rows share one car and one set of panels, so whatever the preceding row opened, hid or
    // greyed is put back first.
    for (const Row& r : rows) {
        offer->setActive(false);
        controls->setActive(true);
        pc->NitroValue = r.start;
        button->interactable = true;
        frames(1);
        // During the frame above, the flag still has the preceding row's value. The row that
        // clears it comes last, so the row starting at 0 gets its first frame with the flag true.
        PanelsHandler_GGegone::NitroControler = r.offerStillOn;
        // Called directly because the button may already be hidden and greyed here, as in the row
        // that starts at 0.
        pc->NitroPress();
        // Fifteen frames outlast the ten units, so the count also has to stay at 0 for several
        // frames rather than go negative.
        frames(15);
        EXPECT_EQ(pc->NitroValue, 0) << r.start;
        EXPECT_EQ(offer->activeSelf(), r.offerShown) << r.start;
        EXPECT_EQ(controls->activeSelf(), !r.offerShown) << r.start;
        // Opening the offer also ends the hold. With the offer turned down the hold stays true,
        // yet nothing burns.
        EXPECT_EQ(pc->nitro, r.nitroHeld) << r.start;
        EXPECT_FALSE(flame->activeSelf()) << "nothing burns on an empty count, held or not";
        EXPECT_FALSE(button->interactable) << "empty, the button is greyed";
        pc->NitroRelease();
    }
}

TEST_F(Nitro, APurchaseClosesTheOfferAndTheButtonWorksAgain) {
    engine.settings().setInt("Stars", 5);
    pc->NitroValue = 3;
    frames(1);
    button->press();
    frames(5);
    ASSERT_TRUE(offer->activeSelf());
    ASSERT_FALSE(button->interactable);
    // No frame runs between the purchase and the checks below, so the count, the text, the button
    // and the panels must all change inside this call.
    pc->_5stars();
    EXPECT_EQ(pc->NitroValue, 100);
    EXPECT_EQ(count->text, "100");
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    frames(3);
    EXPECT_EQ(pc->NitroValue, 100) << "the offer let go of the held button; burning waits for a new press";
}

TEST_F(Nitro, AButtonTakenOffTheScreenWhileHeldStopsTheBurn) {
    pc->NitroValue = 100;
    frames(1);
    button->press();
    frames(10);
    ASSERT_EQ(pc->NitroValue, 90);
    controls->setActive(false); // a dialog hides the controls; the button is let go silently
    frames(10);
    EXPECT_FALSE(pc->nitro);
    EXPECT_EQ(pc->NitroValue, 90);
    EXPECT_FALSE(flame->activeSelf());
    // Showing the controls again must not resume the burn; that takes a new press.
    controls->setActive(true);
    frames(10);
    EXPECT_EQ(pc->NitroValue, 90);
}

TEST_F(Nitro, TiltSteersOnlyACarThatPlayerControlSteers) {
    pc->NitroValue = 10;
    frames(1); // the level attitude is taken at start
    for (bool steering : {true, false}) {
        // Both rounds use the same car, so its rotation, spin and stored angles are cleared before
        // the tilt is applied.
        car->setRotation(Quat(1, 0, 0, 0));
        car->get<RigidBody>()->setAngularVelocity(Vec3(0));
        pc->tiltSteering = steering;
        pc->euler = Vec3(0);
        Input::of(engine).setAccelerometer({0.5f, -1, 0});
        frames(30);
        if (steering) {
            EXPECT_GT(pc->euler.y, 1.0f);
        } else {
            // Exactly zero: with tilt steering off, the stored angles are not touched at all, and
            // the check below shows the car itself is not turned either.
            EXPECT_EQ(pc->euler.y, 0.0f);
            EXPECT_NEAR(car->eulerAngles().y, 0.0f, 0.01f);
        }
        // The device is held level again for one frame, so the next round does not begin with the
        // old tilt.
        Input::of(engine).setAccelerometer({0, -1, 0});
        frames(1);
    }
}

TEST_F(Nitro, TheLevelGearGivesTheCarItsNitroAndTakesItAway) {
    GameObject& level = engine.createObject("Level");
    // The level stays inactive while the gear is added and its fields are filled, so activating it
    // later is what hands out the nitro.
    level.setActive(false);
    GameObject& hudPiece = engine.createObject("NitroCount");
    hudPiece.setActive(false);
    pc->setEnabled(false);
    NitroGear& gear = level.add<NitroGear>();
    gear.control.reset(pc);
    gear.objects.emplace_back(&hudPiece);
    pc->NitroValue = 20;
    frames(1);
    EXPECT_FALSE(pc->enabled());
    level.setActive(true);
    frames(1);
    EXPECT_TRUE(pc->enabled());
    EXPECT_TRUE(hudPiece.activeSelf());
    button->press();
    frames(2);
    ASSERT_TRUE(flame->activeSelf());
    // The level goes away with the button still held, so the gear has to end the burn and put out
    // the flame as well as disable the control.
    level.setActive(false);
    frames(1);
    EXPECT_FALSE(pc->enabled());
    EXPECT_FALSE(hudPiece.activeSelf());
    EXPECT_FALSE(pc->nitro);
    EXPECT_FALSE(flame->activeSelf());
}

TEST_F(Nitro, TheOfferShowsTheStarsStoredWhenItOpens) {
    UiText& label = engine.createObject("StarBalance", offer).add<UiText>();
    offer->findChild("StarBalance")->add<StarBalance>();
    pc->NitroValue = 10; // only this test opens the offer
    const std::vector<std::pair<int, std::string>> rows = {{0, "You have 0 stars"}, {1, "You have 1 star"}, {27, "You have 27 stars"}};
    for (const auto& [stars, shown] : rows) {
        // The balance is written while the offer is closed, so the label is right only if it reads
        // the store at each opening. The frame after closing keeps the openings apart.
        engine.settings().setInt("Stars", stars);
        offer->setActive(true);
        frames(1);
        EXPECT_EQ(label.text, shown);
        offer->setActive(false);
        frames(1);
    }
}

} // namespace
} // namespace sc::test
