/*
 * Pins a body on contact, then uses a timed routine to call Dia_Success by name on the main
 * camera's dialog controller.
 */
#include "level/Finish.h"

#include "level/ByName.h"
#include "platform/physics/Collision.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"

namespace sc {

void Finish::onCollisionEnter(const Collision& c) {
    // A collider without a rigid body has nothing to freeze and starts no countdown.
    if (!c.rigidBody) return;
    c.rigidBody->constraints = RigidBody::Constraints::FreezeAll;
    startRoutine(start());
}

Routine Finish::start() {
    co_await waitSeconds(4);
    callNamed(*this, engine().findWithTag("MainCamera"), "PanelsHandler_GGegone", "Dia_Success", "to win the level");
}

} // namespace sc
