#include "parking/Parking.h"

#include "level/ByName.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"

namespace sc {

void Parking::onStart() {
    // Unused spots may be left empty in a scene: nothing to hide then.
    for (auto* spot : {&P2_L1, &P3_L1, &P2_L2, &P3_L2, &P2_L3, &P3_L3, &P2_L4, &P3_L4})
        if (GameObject* g = spot->get()) g->setActive(false);
}

void Parking::onCollisionEnter(const Collision& c) {
    GameObject* car = c.gameObject;
    if (!car) return;
    if (car->name == "Car blue_1") {
        clearTally();
        freeze(*car);
        object().setActive(false);
        if (One.get() && Two.get()) {
            One->setActive(false);
            Two->setActive(true);
        } else {
            engine().log().write(logPrefix(*this) + "no One or Two to swap, skipped");
        }
        switch (engine().sceneIndex()) {
        case 4: show(P2_L1, true, "P2_L1"); break;
        case 5: show(P2_L2, true, "P2_L2"); break;
        case 6: show(P2_L3, true, "P2_L3"); break;
        case 7: show(P2_L4, true, "P2_L4"); break;
        default: break;
        }
        handOver();
    } else if (car->name == "Car blue_2") {
        clearTally();
        freeze(*car);
        endOfParking();
        // The show takes 10 s: with the clock still running a won level could end in Time Up.
        stopTimer();
        startRoutine(displayfirstcam());
        startRoutine(success());
    }
}

} // namespace sc
