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

void StuntsColiderr::onTriggerEnter(Collider&) { startRoutine(displayfirstcam()); }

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

    co_await waitSeconds(kShotSeconds);

    engine().setTimeScale(1);
    followCameraDrives(engine().findWithTag("MainCamera"), false);
    object().setActive(false);
}

} // namespace sc
