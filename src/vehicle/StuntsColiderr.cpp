#include "vehicle/StuntsColiderr.h"

#include "level/ByName.h"
#include "platform/core/Engine.h"
#include "platform/kit/VehicleCameraController.h"

namespace sc {

namespace {

constexpr float kShotDistance = 9.51f;
constexpr float kShotHeight = 2.87f;
constexpr float kSlowMotion = 0.1f;
constexpr double kShotSeconds = 2;

// The kit camera and the game's follow camera take turns on the main camera: one on, the other
// off. Without a follow camera the kit camera stays on, so the view never freezes.
void followCameraDrives(GameObject* camera, bool follow) {
    if (!camera) return;
    Component* smooth = behaviourNamed(camera, "SmoothFollow");
    auto* kit = camera->get<VehicleCameraController>();
    if (smooth) smooth->setEnabled(follow);
    if (kit) kit->setEnabled(!follow || !smooth);
}

} // namespace

void StuntsColiderr::onTriggerEnter(Collider&) {
    // One shot per car: its other colliders (legs, tyre, load) following it in, or its body
    // entering again when a pause lets it go, start no second shot over the first.
    if (shotRunning_) return;
    shotRunning_ = true;
    startRoutine(displayfirstcam());
}

Routine StuntsColiderr::displayfirstcam() {
    GameObject* marker = stuntcam.get();
    if (marker) marker->setActive(true);
    GameObject* camera = engine().findWithTag("MainCamera");
    if (Component* smooth = behaviourNamed(camera, "SmoothFollow")) {
        // What SmoothFollow.CameraSwitch(stuntcam, 9.51, 2.87) does, through its fields.
        setNamedField(*smooth, "target", marker);
        setNamedField(*smooth, "distance", kShotDistance);
        setNamedField(*smooth, "height", kShotHeight);
    } else {
        engine().log().error(logPrefix(*this) + "the main camera has no SmoothFollow for the stunt shot");
    }
    engine().setTimeScale(kSlowMotion);
    followCameraDrives(camera, true);

    // The shot lasts its 2 s of game time, or until something brings full speed back (the
    // pause dialog's resume does): then the shot ends with it rather than slowing the game again.
    double shot = 0;
    while (shot < kShotSeconds) {
        co_await waitFrame();
        if (engine().time().timeScale >= 1) break;
        shot += engine().time().deltaTime;
    }

    engine().setTimeScale(1);
    followCameraDrives(engine().findWithTag("MainCamera"), false);
    object().setActive(false);
}

} // namespace sc
