/*
 * Places the camera once per late update, from an anchor, from eased heading and height behind the
 * target, or from a dragged orbit. Positions taken from outside the car go through
 * clearCameraPosition before the camera is turned, so it aims from where it really stands.
 * setTarget, resetSmoothing and onEnable only raise flags or store values; the next onLateUpdate
 * that places the camera uses the flags and clears them.
 */
#include "platform/kit/VehicleCameraController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/kit/CameraClearance.h"
#include "platform/kit/VehicleViewConfig.h"

namespace sc {

namespace {

// Turns the short way round: from 350 to 10 the difference of -340 becomes 20, so t = 0.5 gives
// 360. The result is not wrapped back into 0 to 360.
float lerpAngle(float from, float to, float t) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d * std::clamp(t, 0.0f, 1.0f);
}

} // namespace

void VehicleCameraController::setTarget(GameObject* vehicle) {
    reset_ = true;
    if (!vehicle) {
        followTarget.reset();
        return;
    }
    if (const auto* view = vehicle->get<VehicleViewConfig>()) {
        followTarget.reset(view->lookAtPoint ? view->lookAtPoint.get() : vehicle);
        driverView.reset(view->driverView.get());
        followDistance = view->viewDistance;
        followHeight = view->viewHeight;
    } else {
        followTarget.reset(vehicle);
    }
}

void VehicleCameraController::setMode(int m) { mode = static_cast<Mode>(std::clamp(m, 0, 2)); }

// A heading of 0 looks along +z and a positive pitch looks down: one unit ahead and one below
// gives 45 degrees. When the points coincide there is no direction, so the rotation stays as it
// was.
void VehicleCameraController::lookAt(const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-6f && std::abs(d.y) < 1e-6f) return;
    const float heading = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::atan2(-d.y, flat));
    object().setRotation(fromEuler({pitch, heading, 0}));
}

void VehicleCameraController::onLateUpdate() {
    GameObject& cam = object();
    const float dt = engine().time().deltaTime;
    switch (mode) {
    case Mode::Fixed: {
        GameObject* anchor = fixedAnchor ? fixedAnchor.get() : driverView.get();
        if (!anchor) return;
        // A view from outside the car (not the driver's seat) is kept out of what stands between.
        const GameObject* t = anchor != driverView.get() ? followTarget.get() : nullptr;
        cam.setPosition(t ? clearCameraPosition(engine(), *t, anchor->position()) : anchor->position());
        cam.setRotation(anchor->rotation());
        break;
    }
    case Mode::SmoothFollow: {
        GameObject* t = followTarget.get();
        if (!t) return;
        const Vec3 tp = t->position();
        const float wantHeading = t->eulerAngles().y;
        const float wantHeight = tp.y + followHeight;
        if (reset_) {
            heading_ = wantHeading;
            height_ = wantHeight;
        } else if (fromCamera_) {
            // Ease in from the camera's present place, seen from the target.
            const Vec3 back = tp - cam.position();
            heading_ = std::abs(back.x) + std::abs(back.z) > 1e-4f ? glm::degrees(std::atan2(back.x, back.z)) : wantHeading;
            height_ = cam.position().y;
        } else {
            // Covers a share of what is left each frame: damping 3 at 0.02 s closes 6 percent of
            // the gap. The clamp on the share keeps a long frame from overshooting.
            heading_ = lerpAngle(heading_, wantHeading, rotationDamping * dt);
            height_ += (wantHeight - height_) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
        }
        Vec3 p = tp - forwardOf(fromEuler({0, heading_, 0})) * followDistance;
        p.y = height_;
        bool lowered = false;
        p = clearCameraPosition(engine(), *t, p, lowered);
        cam.setPosition(p);
        // Come down under a deck, it looks straight at what it follows: the point above would
        // be behind the deck's edge.
        lookAt(p, tp + Vec3(0, lowered ? 0.0f : lookAtHeight, 0));
        break;
    }
    case Mode::MouseOrbit: {
        GameObject* t = followTarget.get();
        if (!t) return;
        const Input& in = Input::of(engine());
        // Starts behind the target again but keeps the pitch. Dropping the drag stops an old
        // pointer position from turning the view.
        if (reset_ || fromCamera_) {
            orbitYaw_ = t->eulerAngles().y;
            dragging_ = false;
        }
        if (in.pointerHeld()) {
            // The first frame of a press only records the pointer, so the view does not jump by
            // the distance moved since the last drag.
            if (dragging_) {
                const Vec2 d = in.pointer() - lastPointer_;
                orbitYaw_ += d.x * orbitSensitivity;
                orbitPitch_ = std::clamp(orbitPitch_ + d.y * orbitSensitivity, orbitMinPitch, orbitMaxPitch);
            }
            dragging_ = true;
            lastPointer_ = in.pointer();
        } else {
            dragging_ = false;
        }
        const Vec3 tp = t->position() + Vec3(0, lookAtHeight, 0);
        const Vec3 p = clearCameraPosition(engine(), *t, tp - forwardOf(fromEuler({orbitPitch_, orbitYaw_, 0})) * orbitDistance);
        cam.setPosition(p);
        lookAt(p, tp);
        break;
    }
    }
    // The returns above for a missing anchor or target skip this, so a pending reset waits until
    // the camera can be placed.
    reset_ = fromCamera_ = false;
}

} // namespace sc
