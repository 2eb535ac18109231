#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Angle interpolation the short way round the circle: from `from` towards `to` (degrees) by
// `t`, clamped to 0..1. From 170 towards -170 it passes through 180, not through 0.
float lerpAngle(float from, float to, float t);

// The game's own follow camera on the main camera, for camera shots: after every frame it sits
// `distance` behind and `height` above its target, easing towards the target's heading and
// height, and looks at it. Callers switch it and the kit's camera controller on and off.
class SmoothFollow : public Behaviour {
public:
    Ref<GameObject> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;   // per second
    float rotationDamping = 3; // per second
    // Degrees added to the target's heading.
    float X = 0;

    // Sets target, distance and height in one call.
    void CameraSwitch(GameObject* setcam, float setdistance, float setheight);

    void onLateUpdate() override;
    unsigned needs() const override { return NeedsLateUpdate; }
};

} // namespace sc
