/*
 * Ties the names used in scene files to member pointers of the kit's components. Each block opens
 * a type under its name and chains on its fields, its enum values with their words, its read-only
 * values and the operations that can be called by name. The names are plain strings kept apart
 * from the C++ identifiers, so renaming a member leaves existing scenes readable, while changing a
 * string here breaks the scenes that use it.
 */
#include "platform/kit/KitTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/kit/KeyboardVehicleInput.h"
#include "platform/kit/TouchVehicleInput.h"
#include "platform/kit/VehicleCameraController.h"
#include "platform/kit/VehicleController.h"
#include "platform/kit/VehicleDamage.h"
#include "platform/kit/VehicleTelemetry.h"
#include "platform/kit/VehicleViewConfig.h"
#include "platform/kit/WaypointMover.h"
#include "platform/physics/WheelCollider.h"

namespace sc {

void registerKitTypes(TypeRegistry& types) {
    // VehicleController stands for the whole set: it is the first type registered below, so
    // finding it means the rest has been done too. Keep it in this function, or a second call
    // would go on to register everything again.
    if (types.find("VehicleController")) return;

    using V = VehicleController;
    // The five inputs are registered next to the tuning values, but applyDriverInput overwrites
    // them whenever a driver input writes. Leaving both frontWheels and rearWheels empty makes the
    // controller sort the wheels below its object into front and rear by their position.
    types.type<V>("VehicleController")
        .field("throttleInput", &V::throttleInput)
        .field("brakeInput", &V::brakeInput)
        .field("steerInput", &V::steerInput)
        .field("handbrakeInput", &V::handbrakeInput)
        .field("reverseInput", &V::reverseInput)
        .field("maxForwardSpeedKmh", &V::maxForwardSpeedKmh)
        .field("maxReverseSpeedKmh", &V::maxReverseSpeedKmh)
        .field("maxMotorTorque", &V::maxMotorTorque)
        .field("maxBrakeTorque", &V::maxBrakeTorque)
        .field("handbrakeTorque", &V::handbrakeTorque)
        .field("engineBrakeTorque", &V::engineBrakeTorque)
        .field("maxSteerAngle", &V::maxSteerAngle)
        .field("highSpeedSteerAngle", &V::highSpeedSteerAngle)
        .field("highSpeedSteerKmh", &V::highSpeedSteerKmh)
        .enumField("driveType", &V::driveType,
                   {{"frontWheelDrive", V::DriveType::FrontWheelDrive},
                    {"rearWheelDrive", V::DriveType::RearWheelDrive},
                    {"allWheelDrive", V::DriveType::AllWheelDrive}})
        .field("frontWheels", &V::frontWheels)
        .field("rearWheels", &V::rearWheels)
        .field("idleRpm", &V::idleRpm)
        .field("maxRpm", &V::maxRpm)
        .field("gearCount", &V::gearCount);

    // An empty target means the controller on the same object or above it. The key is given by
    // name and compared with the names queued in Input, so the spelling has to match, as in
    // "Space".
    types.type<KeyboardVehicleInput>("KeyboardVehicleInput")
        .field("target", &KeyboardVehicleInput::target)
        .field("handbrakeKey", &KeyboardVehicleInput::handbrakeKey);

    using T = TouchVehicleInput;
    // The press and release operations only flip the flags registered above them; the car feels
    // the change at the next fixed update, where the flags are read together. ReleaseAll also
    // centres the steering at once, while releasing a side lets it run back at steerSpeed.
    types.type<T>("TouchVehicleInput")
        .field("target", &T::target)
        .field("steerSpeed", &T::steerSpeed)
        .field("throttlePressed", &T::throttlePressed)
        .field("brakePressed", &T::brakePressed)
        .field("leftPressed", &T::leftPressed)
        .field("rightPressed", &T::rightPressed)
        .field("handbrakePressed", &T::handbrakePressed)
        .op("ThrottlePress", &T::throttlePress)
        .op("ThrottleRelease", &T::throttleRelease)
        .op("BrakePress", &T::brakePress)
        .op("BrakeRelease", &T::brakeRelease)
        .op("LeftPress", &T::leftPress)
        .op("LeftRelease", &T::leftRelease)
        .op("RightPress", &T::rightPress)
        .op("RightRelease", &T::rightRelease)
        .op("HandbrakePress", &T::handbrakePress)
        .op("HandbrakeRelease", &T::handbrakeRelease)
        .op("ReleaseAll", &T::releaseAll);

    // The readings are registered as ordinary fields, not with readOnly as the state of
    // WaypointMover is.
    types.type<VehicleTelemetry>("VehicleTelemetry")
        .field("target", &VehicleTelemetry::target)
        .field("speedKmh", &VehicleTelemetry::speedKmh)
        .field("engineRpm", &VehicleTelemetry::engineRpm)
        .field("gear", &VehicleTelemetry::gear)
        .field("throttle", &VehicleTelemetry::throttle)
        .field("brake", &VehicleTelemetry::brake)
        .field("steering", &VehicleTelemetry::steering)
        .field("grounded", &VehicleTelemetry::grounded);

    types.type<VehicleDamage>("VehicleDamage")
        .field("enableRepairKey", &VehicleDamage::enableRepairKey)
        .field("repairKey", &VehicleDamage::repairKey)
        .field("impactThreshold", &VehicleDamage::impactThreshold)
        .field("damagePerImpact", &VehicleDamage::damagePerImpact)
        .field("damage", &VehicleDamage::damage)
        .field("impacts", &VehicleDamage::impacts)
        .op("Repair", &VehicleDamage::repair);

    // VehicleCameraController::setTarget copies lookAtPoint, driverView, viewDistance and
    // viewHeight from here when it is given the car, so a later change to them reaches the camera
    // only when setTarget runs again. It does not use frontView or backView.
    types.type<VehicleViewConfig>("VehicleViewConfig")
        .field("lookAtPoint", &VehicleViewConfig::lookAtPoint)
        .field("driverView", &VehicleViewConfig::driverView)
        .field("frontView", &VehicleViewConfig::frontView)
        .field("backView", &VehicleViewConfig::backView)
        .field("viewDistance", &VehicleViewConfig::viewDistance)
        .field("viewHeight", &VehicleViewConfig::viewHeight);

    using Cam = VehicleCameraController;
    // The mode field goes by word, but SetMode takes a number in the order of the enum: 0 fixed, 1
    // smoothFollow, 2 mouseOrbit, with other numbers clamped to that range. Reordering the enum
    // would change what existing SetMode calls select, while the words would keep their meaning.
    types.type<Cam>("VehicleCameraController")
        .enumField("mode", &Cam::mode,
                   {{"fixed", Cam::Mode::Fixed}, {"smoothFollow", Cam::Mode::SmoothFollow}, {"mouseOrbit", Cam::Mode::MouseOrbit}})
        .field("fixedAnchor", &Cam::fixedAnchor)
        .field("followTarget", &Cam::followTarget)
        .field("driverView", &Cam::driverView)
        .field("followDistance", &Cam::followDistance)
        .field("followHeight", &Cam::followHeight)
        .field("heightDamping", &Cam::heightDamping)
        .field("rotationDamping", &Cam::rotationDamping)
        .field("lookAtHeight", &Cam::lookAtHeight)
        .field("orbitDistance", &Cam::orbitDistance)
        .field("orbitSensitivity", &Cam::orbitSensitivity)
        .field("orbitMinPitch", &Cam::orbitMinPitch)
        .field("orbitMaxPitch", &Cam::orbitMaxPitch)
        .op("ResetSmoothing", &Cam::resetSmoothing)
        .op("SetMode", &Cam::setMode);

    using W = WaypointMover;
    // Progress is exposed through readOnly, and the run is steered through the operations. SetPath
    // is bound to setPathNamed, so the operation and the method differ in name here.
    types.type<W>("WaypointMover")
        .field("points", &W::points)
        .field("path", &W::path)
        .field("speed", &W::speed)
        .enumField("loopType", &W::loopType, {{"once", W::LoopType::Once}, {"loop", W::LoopType::Loop}, {"pingPong", W::LoopType::PingPong}})
        .field("startOnLoad", &W::startOnLoad)
        .field("faceForward", &W::faceForward)
        .readOnly("isMoving", &W::isMoving)
        .readOnly("isStarted", &W::isStarted)
        .readOnly("isPaused", &W::isPaused)
        .readOnly("isFinished", &W::isFinished)
        .readOnly("currentPoint", &W::currentPoint)
        .op("Start", &W::start)
        .op("Stop", &W::stop)
        .op("Pause", &W::pause)
        .op("Resume", &W::resume)
        .op("SetSpeed", &W::setSpeed)
        .op("SetPath", &W::setPathNamed)
        .op("SetLoopType", &W::setLoopType);
}

} // namespace sc
