/*
 * Eases the camera's heading and height from where they stand now, places it behind the target,
 * moves it clear of obstacles, and only then aims it, so the aim fits the final position.
 */
#include "vehicle/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/kit/CameraClearance.h"

namespace sc {

// From 170 to -170 the difference is -340, which wraps to 20, so half way gives 180. The result
// isn't wrapped: the full step gives 190.
float lerpAngle(float from, float to, float t) {
    float d = std::fmod(to - from, 360.0f);
    if (d < 0) d += 360;
    if (d > 180) d -= 360;
    return from + d * std::clamp(t, 0.0f, 1.0f);
}

void SmoothFollow::CameraSwitch(GameObject* setcam, float setdistance, float setheight) {
    target.reset(setcam);
    distance = setdistance;
    height = setheight;
}

void SmoothFollow::onLateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    GameObject& cam = object();
    const float dt = engine().time().deltaTime;
    const Vec3 tp = t->position();

    const float wantedHeading = t->eulerAngles().y + X;
    const float wantedHeight = tp.y + height;
    const float heading = lerpAngle(cam.eulerAngles().y, wantedHeading, rotationDamping * dt);
    const float camHeight = cam.position().y;
    // The clamp stops a long frame from overshooting: damping 2 over 0.6 s would give 1.2, and is
    // held at 1.
    const float h = camHeight + (wantedHeight - camHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);

    Vec3 p = tp - forwardOf(fromEuler({0, heading, 0})) * distance;
    p.y = h;
    // Out of anything solid between the target and the camera.
    p = clearCameraPosition(engine(), *t, p);
    cam.setPosition(p);

    // Look at the target, world up as up.
    const Vec3 d = tp - p;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // With the camera on the target there is no direction to look in, so the old rotation stays.
    if (flat < 1e-6f && std::fabs(d.y) < 1e-6f) return;
    cam.setRotation(fromEuler({glm::degrees(std::atan2(-d.y, flat)), glm::degrees(std::atan2(d.x, d.z)), 0}));
}

} // namespace sc
