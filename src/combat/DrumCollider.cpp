/*
 * Lets a drum give way for a toll of bottles taken from the shared count. The scene number picks
 * the toll, and a drum without one stays put.
 */
#include "combat/DrumCollider.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "shell/SharedFields.h"

namespace sc {

// needsMoreThan is one below takes in each row, so the count cannot go negative: 3 bottles in
// scene 4 pass (3 > 1) and leave 1.
DrumCollider::Toll DrumCollider::tollIn(int buildIndex) {
    switch (buildIndex) {
    case 3: return {0, 1};
    case 4: return {1, 2};
    case 5:
    case 6: return {2, 3};
    default: return {};
    }
}

void DrumCollider::onCollisionEnter(const Collision& c) {
    int& bottles = SharedFields::PickUp::totalCollectedBottles;
    const int scene = engine().sceneIndex();
    engine().log().write("bcount:" + std::to_string(bottles) + ",loadedlevel=" + std::to_string(scene));
    const Toll toll = tollIn(scene);
    // A drum hit by two colliders in one step gives way once.
    if (gone_ || toll.takes == 0 || bottles <= toll.needsMoreThan) return;
    gone_ = true;
    engine().destroy(&object());
    // The impact has already altered the body's velocity, so the shared one is put back.
    if (c.rigidBody) c.rigidBody->setVelocity(SharedFields::VelocityCollider::currentVelocity);
    bottles -= toll.takes;
}

} // namespace sc
