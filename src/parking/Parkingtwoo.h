#pragma once
#include "parking/ParkingSpot.h"

namespace sc {

// A spot in a chain: parked on, it hands over to the next car and shows `nextprk`; the spot
// without a successor ends the level (at once for stored levels 4 to 7, else after the camera
// show).
class Parkingtwoo : public ParkingSpot {
public:
    Ref<GameObject> nextprk;
    Ref<GameObject> objcont;

    void onCollisionEnter(const Collision& c) override;

private:
    bool done_ = false;
};

} // namespace sc
