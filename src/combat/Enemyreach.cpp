/*
 * Moves an enemy onto a second path when the trigger is entered, then switches the trigger off.
 */
#include "combat/Enemyreach.h"

#include "platform/core/Engine.h"
#include "platform/kit/WaypointMover.h"

namespace sc {

void Enemyreach::onTriggerEnter(Collider&) {
    // A further entry after the switch-off must not restart the path.
    if (!object().activeSelf()) return;
    if (GameObject* e = enemy.get())
        if (auto* mover = e->get<WaypointMover>()) {
            mover->startOnLoad = false;
            mover->stop();
            mover->setLoopType(1);
            mover->setPath(enemyp2.get());
            mover->setSpeed(10);
            mover->start();
        }
    object().setActive(false);
}

} // namespace sc
