/*
 * Enabling starts a timed routine that disables the component, while each update turns the object
 * by frame time.
 */
#include "road/GateRotator.h"

#include "platform/core/GameObject.h"

namespace sc {

void GateRotator::onEnable() { startRoutine(swingFor()); }

void GateRotator::onUpdate() { object().rotate(Vec3(degreesPerSecond_ * deltaTime(), 0, 0)); }

Routine GateRotator::swingFor() {
    co_await waitSeconds(kSwing);
    setEnabled(false);
}

} // namespace sc
