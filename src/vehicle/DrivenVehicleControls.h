#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class CameraControlls;
class GameObject;
class VehicleController;
class VehicleManager;

// The in-level controls that belong to whichever car is being driven: the raise and lower
// buttons act on its elevator and show only when it has one (in the state it is in), and the
// view buttons use its camera anchors. It follows the vehicle manager's current vehicle, so a
// switch by key or by the stored "SelectedPlayer" carries the HUD over to the new car.
class DrivenVehicleControls : public Behaviour {
public:
    Ref<VehicleManager> vehicleManager;
    Ref<GameObject> StandUp, SitDown;
    Ref<CameraControlls> views;

    // Raise / lower the car being driven (bound to the StandUp and SitDown buttons).
    void bodyUp();
    void sitDown();

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void follow(VehicleController* now);

    Ref<VehicleController> driven_;
    bool followed_ = false;
};

} // namespace sc
