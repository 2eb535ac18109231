/*
 * Registers the parking behaviours by name, tying each string to a member field or routine. The
 * strings are separate from the C++ identifiers: renaming a member leaves its registered name as
 * it was, while editing a string changes what lookups by name must use.
 */
#include "parking/ParkingTypes.h"

#include "parking/EnableParkingArrow_ggegone.h"
#include "parking/HitParkingCar_ggegone.h"
#include "parking/Objconttt.h"
#include "parking/Parking.h"
#include "parking/Parkingtwoo.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiText.h"

namespace sc {

void registerParkingTypes(TypeRegistry& types) {
    using H = HitParkingCar_ggegone;
    // The bump count and last car name are not fields here, because they live in SharedFields and
    // belong to no single instance.
    types.type<H>("HitParkingCar_ggegone")
        .field("MainCamera", &H::MainCamera)
        .field("firstAndSecondExp", &H::firstAndSecondExp)
        .field("LastExp", &H::LastExp)
        .field("targetFixedPositionss", &H::targetFixedPositionss)
        .field("HitText", &H::HitText)
        .routine("showMissionFailed", &H::showMissionFailed);

    using A = EnableParkingArrow_ggegone;
    // A value given to nextPos does not last, since onStart overwrites it with posB; posA and posB
    // are overwritten too when their objects are set.
    types.type<A>("EnableParkingArrow_ggegone")
        .field("posA", &A::posA)
        .field("posB", &A::posB)
        .field("nextPos", &A::nextPos)
        .field("sspeed", &A::sspeed)
        .field("childTransform", &A::childTransform)
        .field("transformB", &A::transformB);

    using P = Parking;
    // A pointer to an inherited member has the base class's type, even when written as &P::cam11.
    // The casts turn it into a pointer to a member of P, like the entries for P's own fields.
    types.type<P>("Parking")
        .field("selectedPlayer", static_cast<int P::*>(&ParkingSpot::selectedPlayer))
        .field("cam11", static_cast<Ref<GameObject> P::*>(&ParkingSpot::cam11))
        .field("cam22", static_cast<Ref<GameObject> P::*>(&ParkingSpot::cam22))
        .field("P2_L1", &P::P2_L1)
        .field("P3_L1", &P::P3_L1)
        .field("One", &P::One)
        .field("P2_L2", &P::P2_L2)
        .field("P3_L2", &P::P3_L2)
        .field("Two", &P::Two)
        .field("P2_L3", &P::P2_L3)
        .field("P3_L3", &P::P3_L3)
        .field("Three", &P::Three)
        .field("P2_L4", &P::P2_L4)
        .field("P3_L4", &P::P3_L4)
        .field("counterBack", static_cast<Ref<UiText> P::*>(&ParkingSpot::counterBack))
        .routine("displayfirstcam", static_cast<Routine (P::*)()>(&ParkingSpot::displayfirstcam))
        .routine("displaysecondcam", static_cast<Routine (P::*)()>(&ParkingSpot::displaysecondcam))
        .routine("success", static_cast<Routine (P::*)()>(&ParkingSpot::success));

    using T = Parkingtwoo;
    // The inherited members are listed again because ParkingSpot itself is not registered here. A
    // new shared field therefore needs an entry in both blocks. success2 is registered for this
    // type only.
    types.type<T>("Parkingtwoo")
        .field("selectedPlayer", static_cast<int T::*>(&ParkingSpot::selectedPlayer))
        .field("cam11", static_cast<Ref<GameObject> T::*>(&ParkingSpot::cam11))
        .field("cam22", static_cast<Ref<GameObject> T::*>(&ParkingSpot::cam22))
        .field("nextprk", &T::nextprk)
        .field("objcont", &T::objcont)
        .field("counterBack", static_cast<Ref<UiText> T::*>(&ParkingSpot::counterBack))
        .routine("displayfirstcam", static_cast<Routine (T::*)()>(&ParkingSpot::displayfirstcam))
        .routine("displaysecondcam", static_cast<Routine (T::*)()>(&ParkingSpot::displaysecondcam))
        .routine("success", static_cast<Routine (T::*)()>(&ParkingSpot::success))
        .routine("success2", static_cast<Routine (T::*)()>(&ParkingSpot::success2));

    using O = Objconttt;
    types.type<O>("Objconttt").field("elvatebtn2", &O::elvatebtn2).field("elvatebtn3", &O::elvatebtn3).field("ObjL1", &O::ObjL1);
}

} // namespace sc
