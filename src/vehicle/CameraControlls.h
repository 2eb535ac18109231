#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class VehicleCameraController;

// The view buttons of the in-level controls. Each one sets the kit camera's view and hands over
// to the button of the next view, so the one visible button cycles front → back → follow.
class CameraControlls : public Behaviour {
public:
    Ref<GameObject> MainCamera;
    Ref<GameObject> frontBtn, backFixedbtn, smoothFollowbtn;
    // Camera anchors of the front and back views, and the point the follow view follows.
    Ref<GameObject> frontFixed, BackFixedcam, SmoothFollowCam;

    void frontCam();
    void backCam();
    void smooothFollowCam();

    unsigned needs() const override { return 0; }

private:
    VehicleCameraController* kitCamera();
    void swapButtons(const Ref<GameObject>& hide, const Ref<GameObject>& reveal);
};

} // namespace sc
