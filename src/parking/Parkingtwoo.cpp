/*
 * Reacts to a car touching one spot of a chain. With a successor, the spot hides itself, shows the
 * next one and hands over; without one, it switches its own collider off, ends the parking and
 * starts the success routines. Contacts from objects other than the three named blue cars are
 * ignored.
 */
#include "parking/Parkingtwoo.h"

#include "parking/Objconttt.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "shell/StoredSettings.h"

namespace sc {

void Parkingtwoo::onCollisionEnter(const Collision& c) {
    GameObject* car = c.gameObject;
    if (!car || done_) return;
    if (car->name != "Car blue_1" && car->name != "Car blue_2" && car->name != "Car blue_3") return;
    if (GameObject* next = nextprk.get()) {
        clearTally();
        freeze(*car);
        object().setActive(false);
        next->setActive(true);
        handOver();
        if (GameObject* holder = objcont.get())
            if (auto* o = holder->get<Objconttt>()) {
                show(o->elvatebtn3, false, "elvatebtn3");
                show(o->elvatebtn2, true, "elvatebtn2");
            }
        return;
    }
    // The last spot reports nothing more.
    done_ = true;
    if (auto* own = object().get<Collider>()) own->setEnabled(false);
    clearTally();
    freeze(*car);
    endOfParking();
    // The stored level picks the ending, both bounds included: 5 starts success2 alone, while 8
    // starts displayfirstcam and success together.
    const int level = engine().settings().getInt(StoredSettings::level_number);
    if (level >= 4 && level <= 7) {
        startRoutine(success2());
    } else {
        startRoutine(displayfirstcam());
        startRoutine(success());
    }
    stopTimer();
}

} // namespace sc
