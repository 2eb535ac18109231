/*
 * Filters trigger entries by exact object name, then wins the level through a timed routine and a
 * by-name call.
 */
#include "level/MissionComplete.h"

#include "level/ByName.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"

namespace sc {

void MissionComplete::onTriggerEnter(Collider& other) {
    if (other.object().name == "ShowTire") startRoutine(showMissionComplete());
}

Routine MissionComplete::showMissionComplete() {
    co_await waitSeconds(3);
    // Resolved after the wait, so the tag search sees the scene as it is then.
    GameObject* camera = MainCamera ? MainCamera.get() : engine().findWithTag("MainCamera");
    callNamed(*this, camera, "PanelsHandler_GGegone", "Dia_Success", "to complete the mission");
}

} // namespace sc
