/*
 * Two routines keep the lamps alternating: each waits, sets both lamps, then starts the other, so
 * the single start in onStart is enough.
 */
#include "road/PoliceAlertLight.h"

#include "platform/core/GameObject.h"

namespace sc {

namespace {

// A reference that yields null is skipped.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

} // namespace

void PoliceAlertLight::onStart() { startRoutine(redLightOn()); }

Routine PoliceAlertLight::redLightOn() {
    co_await waitSeconds(kSwap);
    show(RedAlertLight, true);
    show(BlueAlertLight, false);
    startRoutine(blueLightOn());
}

Routine PoliceAlertLight::blueLightOn() {
    co_await waitSeconds(kSwap);
    show(RedAlertLight, false);
    show(BlueAlertLight, true);
    startRoutine(redLightOn());
}

} // namespace sc
