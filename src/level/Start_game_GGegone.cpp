/*
 * Moves from the opening to the briefing: stops routines, shows the dialog and swaps which of two
 * camera behaviours is enabled.
 */
#include "level/Start_game_GGegone.h"

#include "platform/core/Engine.h"
#include "platform/kit/VehicleCameraController.h"
#include "shell/SceneObjects.h"
#include "vehicle/SmoothFollow.h"

namespace sc {

void Start_game_GGegone::stopstartanim() {
    stopAllRoutines();
    setShown(dialogmission, true);
    if (GameObject* cam = engine().findWithTag("MainCamera")) {
        if (auto* kit = cam->get<VehicleCameraController>()) kit->setEnabled(true);
        if (auto* follow = cam->get<SmoothFollow>()) follow->setEnabled(false);
    }
    setShown(animationstopbt, false);
    // Comes last because it switches off this behaviour's own object.
    object().setActive(false);
}

} // namespace sc
