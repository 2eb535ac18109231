#include "road/SpeedLow.h"

#include "level/ByName.h"
#include "platform/core/Engine.h"
#include "platform/kit/VehicleController.h"
#include "platform/physics/Collider.h"
#include "road/CharterScript.h"

namespace sc {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

} // namespace

void SpeedLow::onStart() { startRoutine(SlowDown()); }

void SpeedLow::showAdd() {
    if (auto* v = object().get<VehicleController>()) v->maxForwardSpeedKmh = kRefilledCap;
    else engine().log().error(logPrefix(*this) + "no vehicle controller on the car to refill");
}

Routine SpeedLow::SlowDown() {
    // Game time, so a pause holds the fuel too.
    co_await waitSeconds(kFuelTime);
    if (auto* v = object().get<VehicleController>()) {
        v->maxForwardSpeedKmh = kLowCap;
        v->maxReverseSpeedKmh = kLowCap;
    } else {
        engine().log().error(logPrefix(*this) + "no vehicle controller on the car to slow down");
    }
    show(CheckPoint_1Petrol, true);
    show(CheckPoint_2Petrol, true);
    startRoutine(blinkPetrolFast());
}

// Each change passes through the other state in the same frame, so what reacts to the button
// being shown or hidden sees both.
Routine SpeedLow::blinkPetrolFast() {
    co_await waitSeconds(kBlink);
    show(AddBtn, true);
    show(AddBtn, false);
    startRoutine(blinkPetrolFastS());
}

Routine SpeedLow::blinkPetrolFastS() {
    co_await waitSeconds(kBlink);
    show(AddBtn, false);
    show(AddBtn, true);
    startRoutine(blinkPetrolFast());
}

void SpeedLow::onTriggerEnter(Collider& other) {
    GameObject& o = other.object();
    if (o.tag != "police") return;
    if (auto* follower = o.get<CharterScript>()) follower->setEnabled(false);
}

} // namespace sc
