/*
 * Binds the C++ members of the elevating car and the in-level cameras to the names the type
 * registry knows them by. The movers share one helper because each exposes just its speed; the
 * other types list their members one by one. Private run-time state, such as the elevator's
 * motion, is not registered.
 */
#include "vehicle/ElevatorTypes.h"

#include "platform/core/TypeRegistry.h"
#include "vehicle/CameraControlls.h"
#include "shell/VehicleManager.h"
#include "vehicle/DrivenVehicleControls.h"
#include "vehicle/ElevatorScript_GGegone.h"
#include "vehicle/LeftTyreScript.h"
#include "vehicle/LerpBody.h"
#include "vehicle/LerpTwo.h"
#include "vehicle/RaisedDriving.h"
#include "vehicle/RightTyreScript.h"
#include "vehicle/RotateCam.h"
#include "vehicle/SitDownLerp.h"
#include "vehicle/SitDownRightTyres.h"
#include "vehicle/SitDownleftTyres.h"
#include "vehicle/StuntsColiderr.h"

namespace sc {

namespace {

// &AxisMover::speed is a pointer to a member of the base class. The cast turns it into a member
// pointer of M, the type being registered, which works only for classes derived from AxisMover.
template <class M>
void mover(TypeRegistry& types, const char* name) {
    types.type<M>(name).field("speed", static_cast<float M::*>(&AxisMover::speed));
}

} // namespace

// The strings are separate from the C++ identifiers: renaming a member leaves its registered name
// as it was, and editing a string changes the name it is found by. Keep odd spellings such as
// "disableSitownTyers" as they are.
void registerElevatorTypes(TypeRegistry& types) {
    mover<LerpTwo>(types, "LerpTwo");
    mover<RightTyreScript>(types, "RightTyreScript");
    mover<LeftTyreScript>(types, "LeftTyreScript");
    mover<SitDownLerp>(types, "SitDownLerp");
    mover<SitDownRightTyres>(types, "SitDownRightTyres");
    mover<SitDownleftTyres>(types, "SitDownleftTyres");
    mover<LerpBody>(types, "LerpBody");

    using E = ElevatorScript_GGegone;
    // The first fifteen references are the ones reportMissingParts checks; a new part belongs in
    // both lists. The sequences are registered by name although bodyUp and sitDown start them by
    // direct call.
    types.type<E>("ElevatorScript_GGegone")
        .field("LerpScript", &E::LerpScript)
        .field("RightTyres", &E::RightTyres)
        .field("LeftTyre", &E::LeftTyre)
        .field("Right_Front", &E::Right_Front)
        .field("Right_Rear", &E::Right_Rear)
        .field("WheelFR", &E::WheelFR)
        .field("WheelRR", &E::WheelRR)
        .field("Left_Front", &E::Left_Front)
        .field("Left_Rear", &E::Left_Rear)
        .field("WheelFL", &E::WheelFL)
        .field("WheelRL", &E::WheelRL)
        .field("CylinderLeftFront", &E::CylinderLeftFront)
        .field("CylinderLeftRear", &E::CylinderLeftRear)
        .field("CylinderRightFront", &E::CylinderRightFront)
        .field("CylinderRightRear", &E::CylinderRightRear)
        .field("StandUp", &E::StandUp)
        .field("SitDown", &E::SitDown)
        .op("bodyUp", &E::bodyUp)
        .op("sitDown", &E::sitDown)
        .routine("disableLeftTyre", &E::disableLeftTyre)
        .routine("disableLerp", &E::disableLerp)
        .routine("showeSitDownButton", &E::showeSitDownButton)
        .routine("sitDownTyres", &E::sitDownTyres)
        .routine("disableSitownTyers", &E::disableSitownTyers)
        .routine("sitDownCarBody", &E::sitDownCarBody)
        .routine("showStandUpButton", &E::showStandUpButton);

    using R = RaisedDriving;
    types.type<R>("RaisedDriving")
        .field("body", &R::body)
        .field("raisedHeight", &R::raisedHeight)
        .field("raisedSpeedKmh", &R::raisedSpeedKmh)
        .field("raisedMotorTorque", &R::raisedMotorTorque)
        .field("raisedSteerAngle", &R::raisedSteerAngle)
        .field("raisedHighSpeedSteerAngle", &R::raisedHighSpeedSteerAngle);

    using C = CameraControlls;
    // The operation "smooothFollowCam" is spelled with three o's, unlike the field
    // "SmoothFollowCam".
    types.type<C>("CameraControlls")
        .field("MainCamera", &C::MainCamera)
        .field("frontBtn", &C::frontBtn)
        .field("backFixedbtn", &C::backFixedbtn)
        .field("smoothFollowbtn", &C::smoothFollowbtn)
        .field("frontFixed", &C::frontFixed)
        .field("BackFixedcam", &C::BackFixedcam)
        .field("SmoothFollowCam", &C::SmoothFollowCam)
        .op("frontCam", &C::frontCam)
        .op("backCam", &C::backCam)
        .op("smooothFollowCam", &C::smooothFollowCam);

    using D = DrivenVehicleControls;
    // The operations have the same names as the elevator's but belong to this type, which passes
    // them to the car being driven. The car it follows is tracked at run time and is not a field
    // here.
    types.type<D>("DrivenVehicleControls")
        .field("vehicleManager", &D::vehicleManager)
        .field("StandUp", &D::StandUp)
        .field("SitDown", &D::SitDown)
        .field("views", &D::views)
        .op("bodyUp", &D::bodyUp)
        .op("sitDown", &D::sitDown);

    types.type<StuntsColiderr>("StuntsColiderr")
        .field("stuntcam", &StuntsColiderr::stuntcam)
        .routine("displayfirstcam", &StuntsColiderr::displayfirstcam);

    // Registered by name alone, with no fields or operations.
    types.type<RotateCam>("RotateCam");
}

} // namespace sc
