/*
 * Sets a camera's field of view from a slider amount.
 */
#include "combat/AimZoom.h"

#include <algorithm>

#include "combat/CombatScene.h"
#include "platform/render/Camera.h"

namespace sc {

void AimZoom::Zoom(float amount) {
    Camera* cam = cameraOn(view.get());
    if (!cam) {
        logMissing(*this, "no camera on its view to zoom");
        return;
    }
    const float t = std::clamp(amount, 0.0f, 1.0f);
    // With the defaults, an amount of 0.5 gives 60 + (25 - 60) * 0.5 = 42.5.
    cam->fieldOfView = wideFieldOfView + (narrowFieldOfView - wideFieldOfView) * t;
}

} // namespace sc
