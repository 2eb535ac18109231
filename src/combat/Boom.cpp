/*
 * Turns a touch by one of four named cars into an explosion and a delayed failure panel.
 */
#include "combat/Boom.h"

#include "combat/CombatScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"

namespace sc {

bool Boom::isEscortedCar(const std::string& name) {
    return name == "Sport Coupe" || name == "Car White" || name == "Car blue" || name == "Car Light Blue";
}

void Boom::onCollisionEnter(const Collision& c) {
    GameObject* car = c.gameObject;
    // A car already marked for destruction is skipped, so a second contact with it starts no
    // second Time1.
    if (!car || !isEscortedCar(car->name) || car->destroyPending()) return;
    GameObject* boom = Explosion.get();
    // The place is taken from the car before destroy() gets it.
    if (boom) boom->setPosition(car->position());
    engine().destroy(car);
    if (boom) boom->setActive(true);
    playOnce(object(), ExplosionClip);
    startRoutine(Time1());
}

Routine Boom::Time1() {
    co_await waitSeconds(2);
    if (GameObject* panel = MissionFailed.get()) panel->setActive(true);
}

} // namespace sc
