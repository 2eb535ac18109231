/*
 * Binds each goal behaviour to a string name and chains its members onto that entry: field for
 * data, op for plain calls and routine for methods that return a Routine.
 */
#include "level/GoalTypes.h"

#include "level/EnemyConnter.h"
#include "level/Failsucess.h"
#include "level/Finish.h"
#include "level/FinishLine.h"
#include "level/MissionComplete.h"
#include "level/RunProgress.h"
#include "shell/VehicleManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiText.h"

namespace sc {

void registerGoalTypes(TypeRegistry& types) {
    types.type<Finish>("Finish").field("success", &Finish::success).routine("start", &Finish::start);

    types.type<FinishLine>("FinishLine").field("clip", &FinishLine::clip);

    // RunProgress registers data alone: its work happens in onEnable, so no operation is needed to
    // start it.
    types.type<RunProgress>("RunProgress")
        .field("label", &RunProgress::label)
        .field("manager", &RunProgress::manager)
        .field("goals", &RunProgress::goals);

    types.type<MissionComplete>("MissionComplete")
        .field("MainCamera", &MissionComplete::MainCamera)
        .routine("showMissionComplete", &MissionComplete::showMissionComplete);

    using F = Failsucess;
    // The running counts are registered beside the totals, but delivered_ and over_ are not: they
    // stay private to the class.
    types.type<F>("Failsucess")
        .field("trucktext", &F::trucktext)
        .field("drumtext", &F::drumtext)
        .field("totalemen", &F::totalemen)
        .field("drumcount", &F::drumcount)
        .field("totaltruck", &F::totaltruck)
        .field("totaldrum", &F::totaldrum)
        .field("checkdrum", &F::checkdrum)
        .field("checktruck", &F::checktruck)
        .op("issucess", &F::issucess)
        .op("isfail", &F::isfail);

    types.type<EnemyConnter>("EnemyConnter")
        .field("win", &EnemyConnter::win)
        .routine("Success", &EnemyConnter::Success);
}

} // namespace sc
