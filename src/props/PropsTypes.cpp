/*
 * Ties the names used in scene files to the C++ classes of the props, their fields and their
 * callable operations. Each entry pairs a string with a member pointer, so renaming a C++ member
 * needs a change here, while changing the string would break the scenes that use it. State that a
 * behaviour works out for itself is partly left out, as noted at the entries below.
 */
#include "props/PropsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "props/Anim.h"
#include "props/AnimBro.h"
#include "props/BottleRotate.h"
#include "props/BuildingTween.h"
#include "props/ColissionExit.h"
#include "props/CompetitionMenu.h"
#include "props/ConstructionPath.h"
#include "props/FollowPoint.h"
#include "props/GravityController.h"
#include "props/Healthbar_NativeAd.h"
#include "props/MenuUnitBase.h"
#include "props/NewBehaviourScript.h"
#include "props/ObjectRotate.h"
#include "props/ObjectRotation.h"
#include "props/QIndex.h"
#include "props/TriggerEvent.h"
#include "props/Selector.h"
#include "props/SpinnerScript.h"
#include "props/controlHub.h"

namespace sc {

void registerPropsTypes(TypeRegistry& types) {
    // A Selector that sets neither field starts selected, with index -1.
    types.type<Selector>("Selector").field("isSelected", &Selector::isSelected).field("index", &Selector::index);
    types.type<QIndex>("QIndex")
        .field("qindex", &QIndex::qindex)
        .field("objindex", &QIndex::objindex)
        .field("inque", &QIndex::inque);
    // Has no fields to bind, but needs its name here so that scenes can carry the marker.
    types.type<GravityController>("GravityController");
    // `offset` is in the axes of the object that `point` refers to, not in world axes.
    types.type<FollowPoint>("FollowPoint").field("point", &FollowPoint::point).field("offset", &FollowPoint::offset);
    using H = controlHub;
    // Every field is a plain value that starts at zero or false.
    types.type<H>("controlHub")
        .field("Vertical", &H::Vertical)
        .field("Horizontal", &H::Horizontal)
        .field("VerticalMassShift", &H::VerticalMassShift)
        .field("HorizontalMassShift", &H::HorizontalMassShift)
        .field("ESPMode", &H::ESPMode)
        .field("rearBrakeOn", &H::rearBrakeOn)
        .field("restartBike", &H::restartBike)
        .field("fullRestartBike", &H::fullRestartBike)
        .field("reverse", &H::reverse);
    using M = MenuUnitBase;
    // Lists every field of the class, the three vectors included, since bindings are what read and
    // write them.
    types.type<M>("MenuUnitBase")
        .field("maxTypes", &M::maxTypes)
        .field("numberOfUnits", &M::numberOfUnits)
        .field("hours", &M::hours)
        .field("minutes", &M::minutes)
        .field("seconds", &M::seconds)
        .field("maxUnits", &M::maxUnits)
        .field("typesCounter", &M::typesCounter)
        .field("currentTrainingTime", &M::currentTrainingTime)
        .field("progTime", &M::progTime)
        .field("progCounter", &M::progCounter)
        .field("currentSlidVal", &M::currentSlidVal)
        .field("currentTimeRemaining", &M::currentTimeRemaining)
        .field("timeRemaining", &M::timeRemaining)
        .field("trainingTimes", &M::trainingTimes)
        .field("trainingIndexes", &M::trainingIndexes)
        .field("queList", &M::queList);

    // A `speed` set in a scene does not last on an object named "Bullet", because onStart()
    // replaces it.
    types.type<ObjectRotation>("ObjectRotation")
        .field("speed", &ObjectRotation::speed)
        .field("x", &ObjectRotation::x)
        .field("y", &ObjectRotation::y)
        .field("z", &ObjectRotation::z);
    // These are degrees per frame, unlike the degrees per second of ObjectRotation above.
    types.type<ObjectRotate>("ObjectRotate")
        .field("xRotation", &ObjectRotate::xRotation)
        .field("yRotation", &ObjectRotate::yRotation)
        .field("zRotation", &ObjectRotate::zRotation);
    // No fields: its speed is a constant in the code, so a scene cannot change it.
    types.type<BottleRotate>("BottleRotate");
    using B = BuildingTween;
    // Bindings should start a pulse through the Tween operation, which sets both flags. With the
    // defaults, setting `tweenb` alone gives no pulse: `scaleUpb` is false, so `size` goes from 1
    // to 0.98, falls below `initSize`, and is put back to 1 as the pulse ends.
    types.type<B>("BuildingTween")
        .field("tweenSpeed", &B::tweenSpeed)
        .field("size", &B::size)
        .field("initSize", &B::initSize)
        .field("maxSize", &B::maxSize)
        .field("tweenb", &B::tweenb)
        .field("scaleUpb", &B::scaleUpb)
        .field("sprites", &B::sprites)
        .op("Tween", &B::Tween);
    using C = ConstructionPath;
    // Scenes should set `waypoints`; onStart() overwrites `adjWaypoints` with values worked out
    // from them.
    types.type<C>("ConstructionPath")
        .field("waypoints", &C::waypoints)
        .field("adjWaypoints", &C::adjWaypoints)
        .field("Radius", &C::Radius)
        .field("bDebug", &C::bDebug);
    types.type<Anim>("Anim").op("play", &Anim::play);
    // This type and the next name Anim as their base instead of listing `play` again.
    types.type<AnimBro>("AnimBro").inherits<Anim>();
    types.type<NewBehaviourScript>("NewBehaviourScript").inherits<Anim>();
    types.type<ColissionExit>("ColissionExit");
    // `competitions` is not registered, as onStart() fills it from the XML asset.
    types.type<CompetitionMenu>("CompetitionMenu")
        .field("CompetitionsXML", &CompetitionMenu::CompetitionsXML)
        .field("Descriptions", &CompetitionMenu::Descriptions);
    // `entered` counts the entries that ran the bindings; the private list of who is inside stays
    // unregistered.
    types.type<TriggerEvent>("TriggerEvent")
        .field("triggerTag", &TriggerEvent::triggerTag)
        .field("onEnter", &TriggerEvent::onEnter)
        .field("entered", &TriggerEvent::entered);
    // A `time` of zero or less keeps this ring empty, whereas the type below leaves its ring's
    // fill as it is.
    types.type<SpinnerScript>("SpinnerScript")
        .field("circularSilder", &SpinnerScript::circularSilder)
        .field("time", &SpinnerScript::time);
    types.type<Healthbar_NativeAd>("Healthbar_NativeAd")
        .field("circularSilder", &Healthbar_NativeAd::circularSilder)
        .field("time", &Healthbar_NativeAd::time);
}

} // namespace sc
