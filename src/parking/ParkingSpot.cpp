/*
 * Provides the steps that parking spots combine when a car parks: resetting the bumps, freezing
 * the car, then either passing on to the next car or closing the level. Car selection passes
 * through the settings store, while the camera, timer and dialogs are reached by tag and type
 * name, so those strings must match the scene and the registered types.
 */
#include "parking/ParkingSpot.h"

#include <string>

#include "level/ByName.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/kit/VehicleCameraController.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/UiText.h"
#include "shell/SharedFields.h"
#include "shell/StoredSettings.h"

namespace sc {

void ParkingSpot::clearTally() {
    SharedFields::HitParkingCar_ggegone::counter = 0;
    // The name goes with the count: a bump against the last named car is ignored, so a kept name
    // would swallow the next car's bump against it.
    SharedFields::HitParkingCar_ggegone::lastHittedcar.clear();
    if (UiText* label = counterBack.get()) label->text = std::to_string(0);
}

void ParkingSpot::freeze(GameObject& car) {
    if (auto* rb = car.get<RigidBody>()) rb->constraints = RigidBody::Constraints::FreezeAll;
}

void ParkingSpot::handOver() {
    SettingsStore& s = engine().settings();
    // Read once before both writes: a stored 0 gives PreviousPlayer 0 and SelectedPlayer 1.
    const int current = s.getInt(StoredSettings::SelectedPlayer);
    s.setInt(StoredSettings::PreviousPlayer, current);
    selectedPlayer = current;
    s.setInt(StoredSettings::SelectedPlayer, current + 1);
}

void ParkingSpot::endOfParking() {
    if (GameObject* cam = engine().findWithTag("MainCamera")) {
        if (auto* kit = cam->get<VehicleCameraController>()) kit->setEnabled(false);
        // Parking calls endOfParking before displayfirstcam, whose follow() aims the behaviour
        // enabled here.
        if (Component* smooth = behaviourNamed(cam, "SmoothFollow")) smooth->setEnabled(true);
    }
    callNamed(*this, engine().findWithTag("VManager"), "VehicleManager", "selectoffvehicle", "to let the parked car go");
    SettingsStore& s = engine().settings();
    // Undoes the step made by handOver.
    s.setInt(StoredSettings::PreviousPlayer, 0);
    s.setInt(StoredSettings::SelectedPlayer, 0);
}

void ParkingSpot::stopTimer() {
    if (Component* timer = behaviourNamed(engine().find("Main Camera"), "TimeManager_GGegone")) timer->setEnabled(false);
}

void ParkingSpot::show(const Ref<GameObject>& o, bool on, const char* field) {
    if (GameObject* g = o.get()) g->setActive(on);
    else {
        std::string line = logPrefix(*this);
        line.append("no ").append(field).append(on ? " to show" : " to hide").append(", skipped");
        engine().log().write(line);
    }
}

void ParkingSpot::follow(GameObject* target) {
    GameObject* cam = engine().findWithTag("MainCamera");
    Component* smooth = cam ? behaviourNamed(cam, "SmoothFollow") : nullptr;
    // Unlike show(), a missing camera is passed over without a log line.
    if (!smooth) return;
    setNamedField(*smooth, "target", target);
    setNamedField(*smooth, "distance", kShotDistance);
    setNamedField(*smooth, "height", kShotHeight);
}

// The first shot lasts 5 s. success() counts its 10 s separately, so when both start together the
// dialog comes about 5 s into the second shot.
Routine ParkingSpot::displayfirstcam() {
    for (const char* tag : {"truckCam1", "truckCam2"})
        if (GameObject* o = engine().findWithTag(tag))
            if (auto* tween = o->get<PositionTween>()) tween->setEnabled(true);
    follow(cam11.get());
    co_await waitSeconds(kFirstShot);
    startRoutine(displaysecondcam());
}

Routine ParkingSpot::displaysecondcam() {
    follow(cam22.get());
    co_await waitSeconds(kSecondShot);
}

Routine ParkingSpot::success() {
    co_await waitSeconds(kShowLength);
    callNamed(*this, engine().findWithTag("MainCamera"), "PanelsHandler_GGegone", "Dia_Success", "to end the parking");
}

Routine ParkingSpot::success2() {
    // Suspends once, so the dialog opens after the caller has finished, without the 10 s show.
    co_await waitSeconds(0);
    callNamed(*this, engine().findWithTag("MainCamera"), "PanelsHandler_GGegone", "Dia_Success", "to end the parking");
}

} // namespace sc
