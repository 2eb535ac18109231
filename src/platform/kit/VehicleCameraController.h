#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Places its own object (the camera) after every frame, in one of three modes:
// - Fixed: at the fixed anchor's position and rotation (the driver view when no anchor is set).
// - SmoothFollow: behind the follow target at `followDistance` and `followHeight`, easing
//   towards the target's heading and height, looking at the target.
// - MouseOrbit: circling the target as the pointer is dragged, at `orbitDistance`.
// Views from outside the car are pulled in front of any solid between the target and the camera.
// Time is game time, so a pause holds the camera where it is. Switched on again (after another
// camera driver had the camera), it eases in from wherever the camera is; resetSmoothing jumps.
class VehicleCameraController : public Component {
public:
    enum class Mode { Fixed, SmoothFollow, MouseOrbit };

    Mode mode = Mode::SmoothFollow;
    Ref<GameObject> fixedAnchor;
    Ref<GameObject> followTarget;
    Ref<GameObject> driverView;
    float followDistance = 8;
    float followHeight = 3;
    float heightDamping = 2;   // per second
    float rotationDamping = 3; // per second
    float lookAtHeight = 1;    // the camera looks this far above the target
    float orbitDistance = 10;
    float orbitSensitivity = 0.3f; // degrees per pixel dragged
    float orbitMinPitch = -10, orbitMaxPitch = 80;

    // Follows a car, with the view its view configuration gives (look-at point, driver view,
    // distance and height) when it has one, else the car's own placement. Resets the smoothing.
    void setTarget(GameObject* vehicle);
    // The next placement jumps straight to where the camera should be.
    void resetSmoothing() { reset_ = true; }
    void setMode(int m);

    void onEnable() override { fromCamera_ = true; }
    void onLateUpdate() override;
    unsigned needs() const override { return NeedsLateUpdate; }

private:
    void lookAt(const Vec3& from, const Vec3& to);

    bool reset_ = false;
    bool fromCamera_ = true;
    float heading_ = 0, height_ = 0;
    float orbitYaw_ = 0, orbitPitch_ = 20;
    Vec2 lastPointer_{0};
    bool dragging_ = false;
};

} // namespace sc
