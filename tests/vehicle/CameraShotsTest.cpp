// The in-level camera behaviours: the stunt volume's slow-motion shot, the view buttons and the
// spinning mount.
#include <string>

#include "tests/vehicle/ElevatorTestSupport.h"
#include "platform/input/Input.h"
#include "platform/kit/VehicleCameraController.h"
#include "vehicle/CameraControlls.h"
#include "vehicle/RotateCam.h"

namespace sc::test {
namespace {

class StuntShot : public ElevatorWorld {
protected:
    StuntShot() {
        load("Stunt");
        frames(30);
    }
    VehicleCameraController& kit() { return get<VehicleCameraController>("Main Camera"); }
    FollowStandIn& follow() { return get<FollowStandIn>("Main Camera"); }
    // Drives the car ahead until the shot starts; the pedal is let go then.
    void driveIntoTheVolume() {
        Input::of(engine).holdAxis("Vertical", 1);
        const int n = framesUntil(600, [&] { return engine.time().timeScale < 1; });
        Input::of(engine).releaseAxis("Vertical");
        // An ASSERT leaves just this helper, not the test that called it. The axis is released
        // before it, so a failure does not leave the pedal held.
        ASSERT_LT(n, 600) << "the car reached the stunt volume";
    }
};

TEST_F(StuntShot, TheGameRunsAtATenthForTwentyRealSecondsThenTheKitCameraIsBack) {
    EXPECT_TRUE(kit().enabled());
    EXPECT_FALSE(follow().enabled());
    driveIntoTheVolume();

    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.1f);
    EXPECT_TRUE(find("StuntMarker").activeSelf());
    // The two cameras trade places: exactly one is enabled before, during and after the shot, so
    // they do not both move the same object.
    EXPECT_TRUE(follow().enabled());
    EXPECT_FALSE(kit().enabled());
    EXPECT_EQ(follow().target.get(), &find("StuntMarker"));
    EXPECT_FLOAT_EQ(follow().distance, 9.51f);
    EXPECT_FLOAT_EQ(follow().height, 2.87f);

    // Measured on the unscaled clock, as twenty real seconds are just two seconds of game time at
    // a tenth. That is about 1200 frames, well inside the limit of 2000; the tolerance is two
    // frames.
    const double realStart = engine.time().unscaledTime;
    const int n = framesUntil(2000, [&] { return engine.time().timeScale == 1; });
    EXPECT_NEAR(engine.time().unscaledTime - realStart, 20, 2.0 / 60) << "after " << n << " frames";
    EXPECT_TRUE(kit().enabled());
    EXPECT_FALSE(follow().enabled());
    EXPECT_FALSE(find("StuntVolume").activeSelf()) << "spent";
}

TEST_F(StuntShot, ItPlaysOnce) {
    driveIntoTheVolume();
    framesUntil(2000, [&] { return engine.time().timeScale == 1; });
    // Back through the place where the volume was, and forward again.
    find("ElevatingCar").setPosition({0, 0.6f, 4});
    frames(30);
    Input::of(engine).holdAxis("Vertical", 1);
    for (int i = 0; i < 300; ++i) {
        frames(1);
        // Checked in each frame, because a brief slowdown that ended before the loop did would
        // otherwise go unseen.
        ASSERT_EQ(engine.time().timeScale, 1) << "frame " << i;
    }
    Input::of(engine).releaseAxis("Vertical");
    // Guards against an empty success: a car that never moved from z = 4 would keep the time scale
    // at 1 as well.
    EXPECT_GT(find("ElevatingCar").position().z, 14) << "the car drove through the spent volume";
}

TEST_F(StuntShot, WithoutAFollowCameraTheKitCameraStaysOn) {
    engine.destroy(find("Main Camera").getByTypeName("SmoothFollow"));
    // Gives the engine a frame to carry out the removal before the shot looks for the camera.
    frames(1);
    driveIntoTheVolume();
    // The slow motion still starts without the follow camera, but the kit camera is not switched
    // off, since nothing would take over the view.
    EXPECT_TRUE(kit().enabled()) << "the view does not freeze";
    bool said = false;
    for (auto& e : errors()) said = said || e.find("no SmoothFollow") != std::string::npos;
    EXPECT_TRUE(said);
}

// The three view buttons, one visible at a time, cycling front → back → follow.
class ViewButtons : public ElevatorWorld {
protected:
    // Wires the behaviour by hand. The front button is the one left visible, and the other two are
    // hidden before the first frame to match the start of the cycle.
    ViewButtons() {
        GameObject& cam = engine.createObject("Main Camera");
        kit = &cam.add<VehicleCameraController>();
        GameObject& ui = engine.createObject("Controls");
        views = &ui.add<CameraControlls>();
        views->MainCamera.reset(&cam);
        views->frontBtn.reset(&engine.createObject("Front", &ui));
        views->backFixedbtn.reset(&engine.createObject("Back", &ui));
        views->smoothFollowbtn.reset(&engine.createObject("Follow", &ui));
        views->frontFixed.reset(&engine.createObject("FrontAnchor"));
        views->BackFixedcam.reset(&engine.createObject("BackAnchor"));
        views->SmoothFollowCam.reset(&engine.createObject("FollowPoint"));
        views->backFixedbtn->setActive(false);
        views->smoothFollowbtn->setActive(false);
        frames(1);
    }
    // Joins the names of the visible buttons with "+", so two at once give "Front+Back" and fail a
    // comparison with one name; none gives an empty string.
    std::string visibleButton() const {
        std::string shown;
        for (const char* b : {"Front", "Back", "Follow"})
            if (engine.findAny("Controls/" + std::string(b))->activeSelf()) shown += shown.empty() ? b : std::string("+") + b;
        return shown;
    }
    VehicleCameraController* kit = nullptr;
    CameraControlls* views = nullptr;
};

TEST_F(ViewButtons, EachViewSetsTheKitCameraAndOffersTheNext) {
    // The operations as the buttons call them, by name.
    struct Step {
        const char* op;
        VehicleCameraController::Mode mode;
        const char* anchor; // fixed anchor, or follow target in the follow view
        const char* next;
    };
    using M = VehicleCameraController::Mode;
    // The fourth step repeats the first, which proves that the cycle closes and that the camera
    // leaves the follow mode again. The names must match the operations letter for letter,
    // "smooothFollowCam" included, because callOp finds them by text.
    const Step steps[] = {
        {"frontCam", M::Fixed, "FrontAnchor", "Back"},
        {"backCam", M::Fixed, "BackAnchor", "Follow"},
        {"smooothFollowCam", M::SmoothFollow, "FollowPoint", "Front"},
        {"frontCam", M::Fixed, "FrontAnchor", "Back"},
    };
    EXPECT_EQ(visibleButton(), "Front");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.op);
        ASSERT_TRUE(engine.callOp(*views, s.op));
        EXPECT_EQ(kit->mode, s.mode);
        // Fixed views put their object in fixedAnchor and the follow view in followTarget, so the
        // mode decides which one to compare.
        const GameObject* set = s.mode == M::Fixed ? kit->fixedAnchor.get() : kit->followTarget.get();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->name, s.anchor);
        EXPECT_EQ(visibleButton(), s.next);
    }
}

class SpinningMount : public ElevatorWorld {};

TEST_F(SpinningMount, TurnsFiftyDegreesASecondOfGameTime) {
    GameObject& mount = engine.createObject("Mount");
    mount.add<RotateCam>();
    // Sixty frames are one second and give 50 degrees. At scale 0 nothing is added, and 120 frames
    // at half speed are one more second of game time, which brings the angle to 100.
    frames(60);
    EXPECT_NEAR(mount.eulerAngles().y, 50, 0.01f);
    engine.setTimeScale(0);
    frames(60);
    EXPECT_NEAR(mount.eulerAngles().y, 50, 0.01f) << "held by a pause";
    engine.setTimeScale(0.5f);
    frames(120);
    EXPECT_NEAR(mount.eulerAngles().y, 100, 0.01f);
}

} // namespace
} // namespace sc::test
