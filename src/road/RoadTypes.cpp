/*
 * Describes the road components to the type registry: each type gets a name, and its members are
 * attached by chained calls as fields, ops (plain void methods) or routines (methods returning
 * Routine). Two templates cover the path followers and the vector movers, whose members come from
 * a common class, and registerRoadTypes spells out the remaining types. Nothing is started here;
 * the code only hands names and member pointers to the registry.
 */
#include "road/RoadTypes.h"

#include "platform/core/TypeRegistry.h"
#include "road/CharterScript.h"
#include "road/DeElevateEnemyTyre.h"
#include "road/DisableEnemyCar_ggegone.h"
#include "road/EbablePahtakScript.h"
#include "road/ElevateEnemyLeftTyre_ggegone.h"
#include "road/EnableEnemyElevator_ggegone.h"
#include "road/EnemyElevatedCar_ggegone.h"
#include "road/MoveTires.h"
#include "road/PahtakMove.h"
#include "road/PoliceAlertLight.h"
#include "road/PoliceMover.h"
#include "road/ReversePahtak.h"
#include "road/SitDownEnemyCar.h"
#include "road/SpeedLow.h"
#include "road/TrafficCollision.h"
#include "road/TrafficSignal.h"

namespace sc {

namespace {

// Registers one path follower type with the field list of CharterScript. The casts turn pointers
// to CharterScript members into pointers to members of C, so C must be CharterScript itself or a
// class related to it by inheritance.
template <class C>
void charter(TypeRegistry& types, const char* name) {
    types.type<C>(name)
        .field("speed", static_cast<float C::*>(&CharterScript::speed))
        .field("Targets", static_cast<std::vector<Ref<GameObject>> C::*>(&CharterScript::Targets))
        .field("pathsGiven", static_cast<Ref<GameObject> C::*>(&CharterScript::pathsGiven))
        .field("isComplete", static_cast<bool C::*>(&CharterScript::isComplete))
        .field("counter", static_cast<int C::*>(&CharterScript::counter))
        .field("frontoffSets", static_cast<Vec3 C::*>(&CharterScript::frontoffSets))
        .field("isCollideWithPoliceCar", static_cast<bool C::*>(&CharterScript::isCollideWithPoliceCar))
        .field("temp", static_cast<Ref<GameObject> C::*>(&CharterScript::temp))
        .field("rayOrg", static_cast<Vec3 C::*>(&CharterScript::rayOrg));
}

// The four enemy movers share one design; only the order of their fields differs.
template <class M>
TypeBuilder<M> vectorMover(TypeRegistry& types, const char* name, const char* order) {
    // Each letter of `order` adds one field, in the order written: "syxz" gives speed, y, x, z. A
    // letter outside x, y, z and s adds nothing and raises no error, so a typo here silently loses
    // a field.
    auto t = types.type<M>(name);
    for (const char* f = order; *f; ++f) {
        switch (*f) {
        case 'x': t.field("x", static_cast<float M::*>(&VectorMover::x)); break;
        case 'y': t.field("y", static_cast<float M::*>(&VectorMover::y)); break;
        case 'z': t.field("z", static_cast<float M::*>(&VectorMover::z)); break;
        case 's': t.field("speed", static_cast<float M::*>(&VectorMover::speed)); break;
        }
    }
    // The builder is handed back so that a caller can chain the fields its own type adds after the
    // shared four.
    return t;
}

} // namespace

void registerRoadTypes(TypeRegistry& types) {
    charter<CharterScript>(types, "CharterScript");
    charter<Charter2>(types, "Charter2");

    using T = TrafficCollision;
    // onStart sets `once` to true, so a value given to this field before the start does not last.
    // The mover is no field, because onStart looks it up on the same object.
    types.type<T>("TrafficCollision")
        .field("fwd", &T::fwd)
        .field("tyres", &T::tyres)
        .field("tyrerotationspeed", &T::tyrerotationspeed)
        .field("once", &T::once)
        .routine("WWait", &T::WWait);

    using S = TrafficSignal;
    // The flags a, b and c choose the phase the next Blink shows. Keep exactly one true: with none
    // Blink changes nothing, and with several the first in the order a, b, c wins. The op name is
    // the same string that onStart passes to invokeRepeating, so change both together.
    types.type<S>("TrafficSignal")
        .field("redLight", &S::redLight)
        .field("yellowLight", &S::yellowLight)
        .field("greenLight", &S::greenLight)
        .field("gameOverCol", &S::gameOverCol)
        .field("a", &S::a)
        .field("b", &S::b)
        .field("c", &S::c)
        .op("Blink", &S::Blink);

    using E = EnableEnemyElevator_ggegone;
    // The names follow the members' spelling letter for letter, oddities included. The private
    // helpers extenders and retractors are not registered.
    types.type<E>("EnableEnemyElevator_ggegone")
        .field("car", &E::car)
        .field("Body", &E::Body)
        .field("EnemyLeftTyre", &E::EnemyLeftTyre)
        .field("EnemyRightTyre", &E::EnemyRightTyre)
        .field("CylinderLeftRear", &E::CylinderLeftRear)
        .field("CylinderLeftFront", &E::CylinderLeftFront)
        .field("CylinderRightFront", &E::CylinderRightFront)
        .field("CylinderRightRear", &E::CylinderRightRear)
        .field("deLeftTyre", &E::deLeftTyre)
        .field("deRightTyre", &E::deRightTyre)
        .field("eneableEnemyElevator", &E::eneableEnemyElevator)
        .field("tyres", &E::tyres)
        .field("isElevated", &E::isElevated)
        .field("isDisableElevated", &E::isDisableElevated)
        .routine("hideEnemyCar", &E::hideEnemyCar)
        .routine("enableEnemyCharter", &E::enableEnemyCharter)
        .routine("enableEnemytyre", &E::enableEnemytyre)
        .routine("hideEnemyEnavleEevaor", &E::hideEnemyEnavleEevaor)
        .routine("disableEnemyElevator", &E::disableEnemyElevator)
        .routine("disableEnemyLeftElevator", &E::disableEnemyLeftElevator)
        .routine("sitDownEnemyCar", &E::sitDownEnemyCar)
        .routine("deElevateEnemyLeftTyres", &E::deElevateEnemyLeftTyres);

    // Speed comes first here, unlike in the three movers below, and Car follows as the fifth
    // field.
    vectorMover<EnemyElevatedCar_ggegone>(types, "EnemyElevatedCar_ggegone", "syxz")
        .field("Car", &EnemyElevatedCar_ggegone::Car);
    vectorMover<SitDownEnemyCar>(types, "SitDownEnemyCar", "xyzs");
    vectorMover<ElevateEnemyLeftTyre_ggegone>(types, "ElevateEnemyLeftTyre_ggegone", "xyzs");
    vectorMover<DeElevateEnemyTyre>(types, "DeElevateEnemyTyre", "xyzs");
    // The turning rate is a compile-time constant, so there is no field to set.
    types.type<MoveTires>("MoveTires");
    types.type<DisableEnemyCar_ggegone>("DisableEnemyCar_ggegone");

    types.type<EbablePahtakScript>("EbablePahtakScript").field("Pahtakl", &EbablePahtakScript::Pahtakl);
    // Both gate rotators fix their speed in the constructor, -20 and 20, so neither has a field.
    // The routines only wait out the swing and disable the component; the turning itself happens
    // in onUpdate.
    types.type<PahtakMove>("PahtakMove").routine("upPahtak", &PahtakMove::upPahtak);
    types.type<ReversePahtak>("ReversePahtak").routine("doPahtak", &ReversePahtak::doPahtak);

    types.type<PoliceAlertLight>("PoliceAlertLight")
        .field("RedAlertLight", &PoliceAlertLight::RedAlertLight)
        .field("BlueAlertLight", &PoliceAlertLight::BlueAlertLight)
        .routine("redLightOn", &PoliceAlertLight::redLightOn)
        .routine("blueLightOn", &PoliceAlertLight::blueLightOn);
    // A `target` set here is only a fallback: onStart replaces it when the stored choice is an
    // index into `selectedPlayer`. With three entries, a stored 1 selects the second, while a
    // stored 5 leaves `target` as it was.
    types.type<PoliceMover>("PoliceMover")
        .field("target", &PoliceMover::target)
        .field("speed", &PoliceMover::speed)
        .field("selectedPlayer", &PoliceMover::selectedPlayer);

    types.type<SpeedLow>("SpeedLow")
        .field("CheckPoint_1Petrol", &SpeedLow::CheckPoint_1Petrol)
        .field("CheckPoint_2Petrol", &SpeedLow::CheckPoint_2Petrol)
        .field("AddBtn", &SpeedLow::AddBtn)
        .op("showAdd", &SpeedLow::showAdd)
        .routine("SlowDown", &SpeedLow::SlowDown)
        .routine("blinkPetrolFast", &SpeedLow::blinkPetrolFast)
        .routine("blinkPetrolFastS", &SpeedLow::blinkPetrolFastS);
}

} // namespace sc
