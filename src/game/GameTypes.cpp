/*
 * Fills one type registry by handing it to the registration function of each subsystem in turn.
 * The order is fixed, with the vehicle types ahead of the rest. A new subsystem needs its own call
 * here for its types to be registered along with the others.
 */
#include "game/GameTypes.h"

#include "ads/AdsTypes.h"
#include "audio/AudioTypes.h"
#include "combat/CombatTypes.h"
#include "level/GoalTypes.h"
#include "level/LevelTypes.h"
#include "parking/ParkingTypes.h"
#include "pathfinding/PathfindingTypes.h"
#include "platform/core/TypeRegistry.h"
#include "props/PropsTypes.h"
#include "road/RoadTypes.h"
#include "shell/MenuTypes.h"
#include "shell/ShellTypes.h"
#include "vehicle/ElevatorTypes.h"
#include "vehicle/VehicleTypes.h"

namespace sc {

void registerGameTypes(TypeRegistry& types) {
    // The kit's parts first: the vehicle behaviours and the scenes build on them.
    registerVehicleTypes(types);
    registerElevatorTypes(types);
    registerAudioTypes(types);
    registerShellTypes(types);
    registerLevelTypes(types);
    registerGoalTypes(types);
    registerPropsTypes(types);
    registerPathfindingTypes(types);
    registerRoadTypes(types);
    registerMenuTypes(types);
    registerAdsTypes(types);
    registerParkingTypes(types);
    registerCombatTypes(types);
}

} // namespace sc
