#pragma once
#include "parking/ParkingSpot.h"

namespace sc {

// A spot of a two-car parking level: "Car blue_1" parked here brings in the second spot (by the
// scene's build number) and hands over to "Car blue_2"; "Car blue_2" parked here ends the level
// with the camera show and the success dialog 10 s later.
class Parking : public ParkingSpot {
public:
    Ref<GameObject> P2_L1, P2_L2, P2_L3, P2_L4;
    Ref<GameObject> P3_L1, P3_L2, P3_L3, P3_L4;
    Ref<GameObject> One, Two, Three;

    void onStart() override;
    void onCollisionEnter(const Collision& c) override;
};

} // namespace sc
