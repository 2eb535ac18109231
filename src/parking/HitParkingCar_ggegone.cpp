#include "parking/HitParkingCar_ggegone.h"

#include <string>

#include "level/ByName.h"
#include "platform/core/Engine.h"
#include "platform/kit/VehicleCameraController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiText.h"
#include "shell/SharedFields.h"

namespace sc {

namespace {

using Tally = SharedFields::HitParkingCar_ggegone;

} // namespace

// A new level starts a new attempt: a tally left at 4 by a failure and Main would otherwise
// fail the next attempt at its first bump, or never again by bumps.
void HitParkingCar_ggegone::onStart() {
    Tally::counter = 0;
    Tally::lastHittedcar.clear();
}

void HitParkingCar_ggegone::onTriggerEnter(Collider& other) {
    GameObject& bumped = other.object();
    if (bumped.tag != "parkingCar") return;
    if (bumped.name == Tally::lastHittedcar) return;
    const int n = ++Tally::counter;
    if (n <= kLastBump) {
        if (UiText* label = HitText.get()) label->text = std::to_string(n);
        if (GameObject* effect = (n < kLastBump ? firstAndSecondExp : LastExp).get())
            engine().instantiate(*effect, object().position(), object().rotation());
    }
    if (n == kLastBump) {
        if (GameObject* cam = engine().findWithTag("MainCamera"))
            if (auto* kit = cam->get<VehicleCameraController>()) {
                kit->mode = VehicleCameraController::Mode::Fixed;
                kit->fixedAnchor = targetFixedPositionss;
            }
        if (auto* rb = object().get<RigidBody>()) rb->constraints = RigidBody::Constraints::FreezeAll;
        startRoutine(showMissionFailed());
    }
    Tally::lastHittedcar = bumped.name;
}

Routine HitParkingCar_ggegone::showMissionFailed() {
    co_await waitSeconds(kFailDelay);
    callNamed(*this, MainCamera.get(), "PanelsHandler_GGegone", "Dia_Failed", "to fail the parking");
}

} // namespace sc
