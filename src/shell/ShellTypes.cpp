/*
 * Registers the vehicle manager and the shared static variables that have no registered owner
 * class here. Each shared variable is wrapped in a record of three functions, to read, write and
 * reset it, which work on the variable itself through a captured pointer. C++ code and anything
 * that goes through the registry therefore see the same value at all times.
 */
#include "shell/ShellTypes.h"

#include "platform/kit/KeyboardVehicleInput.h"
#include "platform/kit/TouchVehicleInput.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/VehicleCameraController.h"
#include "platform/kit/VehicleController.h"
#include "platform/kit/VehicleTelemetry.h"
#include "shell/AdPlacements.h"
#include "shell/SharedFields.h"
#include "shell/VehicleManager.h"

namespace sc {

namespace {

// A shared field whose owner class is not registered here: named "Owner.field" by hand.
template <class V>
void sharedAs(TypeRegistry& types, const std::string& qualifiedName, V* variable) {
    using Tr = FieldTraits<V>;
    // The functions below keep the bare pointer, so the variable must outlive the registry; the
    // static members passed here last as long as the program. V is deduced from the pointer, and a
    // variable of a new type needs a FieldTraits for it with read and load.
    SharedField s;
    s.name = qualifiedName;
    s.read = [variable] { return Tr::read(*variable, -1); };
    s.write = [variable](const nlohmann::json& j) { Tr::load(*variable, j, LoadContext{}); };
    // The init capture copies the value at the moment of registration, and that copy is what a
    // reset restores. Registration therefore has to come before anything changes the variables: a
    // counter already at 3 by then would be reset to 3, not to 0.
    s.reset = [variable, initial = *variable] { *variable = initial; };
    types.addShared(std::move(s));
}

void registerSharedFields(TypeRegistry& types) {
    using F = SharedFields;
    // Name and pointer are written separately and nothing checks that they agree, so a copied line
    // needs both changed. Writing this field by name has real effect: the level screen picks its
    // stored counter by it when it is created.
    sharedAs(types, "MissionOneSelection_GGegone.SelectedPlayer", &F::MissionOneSelection_GGegone::SelectedPlayer);
    sharedAs(types, "MissionOneSelection_GGegone.MissionOpen", &F::MissionOneSelection_GGegone::MissionOpen);
    sharedAs(types, "LevelSelection_GGegone.levelLoaded", &F::LevelSelection_GGegone::levelLoaded);
    sharedAs(types, "MainMenu_ggegone.BundleIdentifier", &F::MainMenu_ggegone::BundleIdentifier);
    sharedAs(types, "RateUs.BundleIdentifier", &F::RateUs::BundleIdentifier);
    sharedAs(types, "HitParkingCar_ggegone.counter", &F::HitParkingCar_ggegone::counter);
    sharedAs(types, "HitParkingCar_ggegone.lastHittedcar", &F::HitParkingCar_ggegone::lastHittedcar);
    sharedAs(types, "DestroyController.canPlayerAttack", &F::DestroyController::canPlayerAttack);
    sharedAs(types, "DestroyController.endSlowMotion", &F::DestroyController::endSlowMotion);
    sharedAs(types, "BulletFire.slowMotionActive", &F::BulletFire::slowMotionActive);
    sharedAs(types, "SlowMotionMissile.slowMotionSet", &F::SlowMotionMissile::slowMotionSet);
    sharedAs(types, "PickUp.totalCollectedBottles", &F::PickUp::totalCollectedBottles);
    sharedAs(types, "VelocityCollider.currentVelocity", &F::VelocityCollider::currentVelocity);

    // These belong to AdPlacements rather than SharedFields, but are registered the same way, with
    // the same reset to their value at registration.
    sharedAs(types, "AdPlacements.bannerInit", &AdPlacements::bannerInit);
    sharedAs(types, "AdPlacements.banner2Init", &AdPlacements::banner2Init);
    sharedAs(types, "AdPlacements.BigbannerInit", &AdPlacements::BigbannerInit);
}

} // namespace

void registerShellTypes(TypeRegistry& types) {
    using V = VehicleManager;
    // The enum field pairs each VehiclePlayMode value with a name, so a value added to the enum
    // needs its own pair here to be known by name.
    types.type<V>("VehicleManager")
        .field("vehicles", &V::vehicles)
        .field("ourvehicles", &V::ourvehicles)
        .field("defaultVehicle", &V::defaultVehicle)
        .enumField("playmode", &V::playmode, {{"input", VehiclePlayMode::input}, {"touch", VehiclePlayMode::touch}})
        .field("previousVehicleKey", &V::previousVehicleKey)
        .field("nextVehicleKey", &V::nextVehicleKey)
        .field("alternateNextVehicleKey", &V::alternateNextVehicleKey)
        .field("cameraController", &V::cameraController)
        .field("overrideVehicleComponents", &V::overrideVehicleComponents)
        .field("m_currentVehicleIdx", &V::m_currentVehicleIdx)
        .field("m_currentVehicle", &V::m_currentVehicle)
        .field("m_commonInput", &V::m_commonInput)
        .field("m_commonInputkey", &V::m_commonInputkey)
        .field("m_commonTelemetry", &V::m_commonTelemetry)
        .op("selectonvehicle", &V::selectonvehicle)
        .op("selectoffvehicle", &V::selectoffvehicle)
        .op("SelectVehicle", &V::SelectVehicle)
        .op("SelectPreviousVehicle", &V::SelectPreviousVehicle)
        .op("SelectNextVehicle", &V::SelectNextVehicle)
        .op("getprevechicle", &V::getprevechicle)
        .op("getnextvechicle", &V::getnextvechicle)
        .op("ActivateOtherVehicle", &V::ActivateOtherVehicle);

    // Kept in the same call as the vehicle type, so one call to registerShellTypes covers both.
    registerSharedFields(types);
}

} // namespace sc
