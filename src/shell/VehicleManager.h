#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class KeyboardVehicleInput;
class TouchVehicleInput;
class VehicleCameraController;
class VehicleController;
class VehicleTelemetry;

// Which control component drives the current vehicle.
enum class VehiclePlayMode { input = 0, touch = 1 };

// The player-vehicle manager of the gameplay scene (on the object tagged "VManager"): gives the
// kit's shared control, telemetry and camera to exactly one of the player's vehicles, switches
// to another when the stored "SelectedPlayer" changes, and freezes or releases the current one.
class VehicleManager : public Behaviour {
public:
    // The player's vehicles; index i here and in `ourvehicles` is the same vehicle.
    std::vector<Ref<VehicleController>> vehicles;
    std::vector<Ref<GameObject>> ourvehicles;
    int defaultVehicle = 0;
    VehiclePlayMode playmode = VehiclePlayMode::touch;
    std::string previousVehicleKey = "PageUp";
    std::string nextVehicleKey = "PageDown";
    std::string alternateNextVehicleKey = "Tab";
    Ref<VehicleCameraController> cameraController;
    // The manager's own input and telemetry drive the current vehicle instead of the vehicle's.
    bool overrideVehicleComponents = true;

    int m_currentVehicleIdx = -1;
    Ref<VehicleController> m_currentVehicle;
    Ref<TouchVehicleInput> m_commonInput;
    Ref<KeyboardVehicleInput> m_commonInputkey;
    Ref<VehicleTelemetry> m_commonTelemetry;

    // Releases / freezes the rigid body of ourvehicles[defaultVehicle].
    void selectonvehicle();
    void selectoffvehicle();

    void SelectVehicle(int index);
    // The vehicle at `index` is in the scene (active, with a controller); drivable when its
    // body is also free (not frozen for the briefing, a pause or a parked car).
    bool isInPlay(int index) const;
    bool isDrivable(int index) const;
    void SelectPreviousVehicle();
    void SelectNextVehicle();
    void getprevechicle() { SelectPreviousVehicle(); }
    void getnextvechicle() { SelectNextVehicle(); }

    void EnableVehicle(VehicleController* vehicle);
    void DisableVehicle(VehicleController* vehicle);
    void SetupVehicleComponents(VehicleController& vehicle, bool enabled);
    // Hands control over when "SelectedPlayer" has changed; run every frame.
    void ActivateOtherVehicle();

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void takeSharedComponents();
    void switchOffOtherMode();
    // The first index after `from` in direction `step` (wrapping) that is in play (or
    // drivable), -1 when there is none other than `from`.
    int nextInPlay(int from, int step, bool drivableOnly) const;
    void switchByKey(int step);
    void setKinematic(int index, bool kinematic);
    GameObject* vehicleObject(int index) const;
};

} // namespace sc
