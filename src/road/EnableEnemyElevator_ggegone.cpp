/*
 * Runs an enemy car's timed sequence by switching other behaviours on and off; it moves nothing
 * itself. At start it sets timers for driving off, turning the tyres and the end of the car's
 * life. Later, trigger volumes told apart by tag raise or lower the body, and each move is a chain
 * of routines in which one step waits, switches parts and starts the next.
 */
#include "road/EnableEnemyElevator_ggegone.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "road/CharterScript.h"
#include "road/DeElevateEnemyTyre.h"
#include "road/ElevateEnemyLeftTyre_ggegone.h"
#include "road/EnemyElevatedCar_ggegone.h"
#include "road/MoveTires.h"
#include "road/SitDownEnemyCar.h"

namespace sc {

namespace {

// Seconds, each counted from the start of the routine that waits on it, not from the start of the
// scene.
constexpr double kLifetime = 120;
constexpr double kStartDelay = 1;
constexpr double kBodyTime = 1.5;
constexpr double kExtendTime = 0.25;
constexpr double kRetractTime = 0.14;
constexpr double kRiseVolumeGone = 2;

// Does nothing if the reference is unset or the object has no `B`, so a car may lack some parts.
template <class B>
void enable(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get())
        if (B* b = g->get<B>()) b->setEnabled(on);
}

} // namespace

// The three timers run side by side: the follower and the tyres start after 1 second, and the
// object is switched off after 120.
void EnableEnemyElevator_ggegone::onStart() {
    startRoutine(hideEnemyCar());
    startRoutine(enableEnemyCharter());
    startRoutine(enableEnemytyre());
}

Routine EnableEnemyElevator_ggegone::hideEnemyCar() {
    co_await waitSeconds(kLifetime);
    object().setActive(false);
}

Routine EnableEnemyElevator_ggegone::enableEnemyCharter() {
    co_await waitSeconds(kStartDelay);
    if (auto* follower = object().get<CharterScript>()) follower->setEnabled(true);
}

Routine EnableEnemyElevator_ggegone::enableEnemytyre() {
    co_await waitSeconds(kStartDelay);
    for (auto& t : tyres) enable<MoveTires>(t, true);
}

void EnableEnemyElevator_ggegone::onTriggerEnter(Collider& other) {
    const std::string& tag = other.object().tag;
    // Each branch sets its own flag and clears the other's, so touching the same kind of volume
    // again does nothing until the opposite kind has been met.
    if (tag == "EnableEnemyElevator" && !isElevated) {
        isElevated = true;
        isDisableElevated = false;
        // The car stands still while its body rises; disableEnemyElevator() sets it going again
        // 1.5 seconds later.
        enable<CharterScript>(car, false);
        enable<EnemyElevatedCar_ggegone>(Body, true);
        startRoutine(hideEnemyEnavleEevaor());
        startRoutine(disableEnemyElevator());
    }
    if (tag == "DisableEnemyElevator" && !isDisableElevated) {
        isElevated = false;
        isDisableElevated = true;
        // Unlike the rise, the descent does not stop the follower.
        enable<SitDownEnemyCar>(Body, true);
        startRoutine(sitDownEnemyCar());
    }
}

// Counted from the same moment as the rise, so the volume goes half a second after the body has
// stopped rising.
Routine EnableEnemyElevator_ggegone::hideEnemyEnavleEevaor() {
    co_await waitSeconds(kRiseVolumeGone);
    // The one step that tolerates a missing object.
    if (GameObject* v = eneableEnemyElevator.get(); v && !v->destroyPending()) v->setActive(false);
}

void EnableEnemyElevator_ggegone::extenders(bool on) {
    for (auto* part : {&EnemyLeftTyre, &EnemyRightTyre, &CylinderLeftRear, &CylinderLeftFront, &CylinderRightFront,
                       &CylinderRightRear})
        enable<ElevateEnemyLeftTyre_ggegone>(*part, on);
}

// Works on the same four cylinders as extenders(), but on a different pair of tyre objects and
// through a different mover.
void EnableEnemyElevator_ggegone::retractors(bool on) {
    for (auto* part : {&CylinderLeftFront, &CylinderLeftRear, &CylinderRightFront, &CylinderRightRear, &deLeftTyre,
                       &deRightTyre})
        enable<DeElevateEnemyTyre>(*part, on);
}

// Second stage of the rise: at 1.5 seconds the body stops, the legs start to extend and the car
// drives on; at 1.75 disableEnemyLeftElevator() stops the legs.
Routine EnableEnemyElevator_ggegone::disableEnemyElevator() {
    co_await waitSeconds(kBodyTime);
    enable<EnemyElevatedCar_ggegone>(Body, false);
    extenders(true);
    startRoutine(disableEnemyLeftElevator());
    enable<CharterScript>(car, true);
}

Routine EnableEnemyElevator_ggegone::disableEnemyLeftElevator() {
    co_await waitSeconds(kExtendTime);
    extenders(false);
}

// Mirrors the rise: the body comes down first, and only then are the legs drawn in, from 1.5 to
// 1.64 seconds after the trigger.
Routine EnableEnemyElevator_ggegone::sitDownEnemyCar() {
    co_await waitSeconds(kBodyTime);
    enable<SitDownEnemyCar>(Body, false);
    retractors(true);
    startRoutine(deElevateEnemyLeftTyres());
}

Routine EnableEnemyElevator_ggegone::deElevateEnemyLeftTyres() {
    co_await waitSeconds(kRetractTime);
    retractors(false);
}

} // namespace sc
