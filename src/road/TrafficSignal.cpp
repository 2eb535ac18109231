/*
 * A repeating timer drives a three-phase cycle held in the flags a, b and c, and each Blink sets
 * every lamp and the volume outright.
 */
#include "road/TrafficSignal.h"

#include "platform/core/GameObject.h"

namespace sc {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

} // namespace

void TrafficSignal::onStart() { invokeRepeating("Blink", kFirst, kPhase); }

// The else-if chain matters: each branch raises the next flag, which separate ifs would act on in
// the same call. Red shows at 1 s, yellow at 8.5, green at 16, red again at 23.5.
void TrafficSignal::Blink() {
    if (a) {
        show(redLight, true);
        show(yellowLight, false);
        show(greenLight, false);
        show(gameOverCol, true);
        a = false;
        b = true;
    } else if (b) {
        show(redLight, false);
        show(yellowLight, true);
        show(greenLight, false);
        show(gameOverCol, true);
        b = false;
        c = true;
    } else if (c) {
        show(redLight, false);
        show(yellowLight, false);
        show(greenLight, true);
        show(gameOverCol, false);
        c = false;
        a = true;
    }
}

} // namespace sc
