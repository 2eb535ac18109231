#include "road/TrafficCollision.h"

#include "platform/core/Engine.h"
#include "platform/kit/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

namespace sc {

namespace {

bool stopsFor(const GameObject* o) { return o && (o->tag == "traffic" || o->tag == "car"); }

} // namespace

void TrafficCollision::onStart() {
    once = true;
    mover_ = object().get<WaypointMover>();
}

void TrafficCollision::pause() {
    if (mover_) mover_->pause();
}

void TrafficCollision::drive() {
    if (mover_) mover_->resume();
    turnTyres();
}

void TrafficCollision::turnTyres() {
    for (auto& t : tyres)
        if (GameObject* o = t.get()) o->setLocalRotation(o->localRotation() * tyreStep_);
}

void TrafficCollision::onUpdate() {
    GameObject& car = object();
    fwd = car.forward();
    const auto seen = raycast(engine(), car.position(), fwd, kSensorRange);
    if (seen) {
        hit = *seen;
        if (stopsFor(seen->object)) {
            pause();
        } else {
            once = true;
            drive();
        }
    } else if (once) {
        drive();
    }
}

void TrafficCollision::onCollisionEnter(const Collision& c) {
    if (!c.collider || !stopsFor(&c.collider->object())) return;
    pause();
    once = false;
    // One crash wait at a time: a car pressed against this one touches it again and again, and
    // a wait for every touch would let it go for a frame each time one ends, shoving the car.
    if (waiting_) return;
    waiting_ = true;
    startRoutine(WWait());
}

Routine TrafficCollision::WWait() {
    co_await waitSeconds(kCrashWait);
    waiting_ = false;
    if (mover_) mover_->resume();
    turnTyres();
    once = true;
}

} // namespace sc
