/*
 * Switches the kit camera between two fixed anchors and a follow target, with one handler per view
 * button. Each handler finds the camera through kitCamera, sets the mode and its anchor, then
 * replaces its own button with the next view's. The swap happens even when no kit camera is found,
 * so the buttons keep cycling.
 */
#include "vehicle/CameraControlls.h"

#include "level/ByName.h"
#include "platform/core/Engine.h"
#include "platform/kit/VehicleCameraController.h"

namespace sc {

VehicleCameraController* CameraControlls::kitCamera() {
    GameObject* camera = MainCamera.get();
    auto* kit = camera ? camera->get<VehicleCameraController>() : nullptr;
    if (!kit) engine().log().error(logPrefix(*this) + "MainCamera has no kit camera controller to change the view of");
    return kit;
}

void CameraControlls::swapButtons(const Ref<GameObject>& hide, const Ref<GameObject>& reveal) {
    // Each button is optional; an unset one does not stop the other from changing.
    if (GameObject* o = hide.get()) o->setActive(false);
    if (GameObject* o = reveal.get()) o->setActive(true);
}

void CameraControlls::frontCam() {
    if (auto* kit = kitCamera()) {
        kit->mode = VehicleCameraController::Mode::Fixed;
        kit->fixedAnchor.reset(frontFixed.get());
    }
    swapButtons(frontBtn, backFixedbtn);
}

void CameraControlls::backCam() {
    if (auto* kit = kitCamera()) {
        kit->mode = VehicleCameraController::Mode::Fixed;
        kit->fixedAnchor.reset(BackFixedcam.get());
    }
    swapButtons(backFixedbtn, smoothFollowbtn);
}

void CameraControlls::smooothFollowCam() {
    if (auto* kit = kitCamera()) {
        kit->mode = VehicleCameraController::Mode::SmoothFollow;
        kit->followTarget.reset(SmoothFollowCam.get());
    }
    swapButtons(smoothFollowbtn, frontBtn);
}

} // namespace sc
