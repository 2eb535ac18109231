/*
 * Sets up one of eight levels in two phases. onCreate reads the stored level number, brings it
 * into range and puts that level's vehicles into the VehicleManager's lists. StartMission later
 * shows the HUD, has the manager select a vehicle, frees the car bodies and ends in StartGamePlay,
 * which places the vehicles, shows the level's groups and starts the clock. Both phases branch on
 * Num and parkingLevel(), so these must not change in between, or the cars placed would not be the
 * cars listed.
 */
#include "level/missionstart_GGegone.h"

#include <algorithm>

#include "level/PanelsHandler_GGegone.h"
#include "level/TimeManager_GGegone.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/core/SettingsStore.h"
#include "platform/kit/VehicleCameraController.h"
#include "platform/kit/VehicleController.h"
#include "shell/AdPlacements.h"
#include "shell/SceneObjects.h"
#include "shell/StoredSettings.h"
#include "shell/VehicleManager.h"

namespace sc {

namespace {

constexpr int kFirstLevel = 0, kLastLevel = 7;

// Null when the scene has no object with this tag or the object lacks the component; callers check
// for it.
VehicleManager* vehicleManager(Engine& e) {
    GameObject* o = e.findWithTag("VManager");
    return o ? o->get<VehicleManager>() : nullptr;
}

// Puts a vehicle into the manager's lists at `index`, growing them when the scene gave fewer.
void putVehicle(VehicleManager& vm, size_t index, const Ref<GameObject>& car) {
    // Only ever grows: index 1 on an empty list gives two entries with the first still empty, and
    // longer lists keep their other entries.
    if (vm.vehicles.size() <= index) vm.vehicles.resize(index + 1);
    if (vm.ourvehicles.size() <= index) vm.ourvehicles.resize(index + 1);
    GameObject* o = car.get();
    // Both lists are written at the same index so that they stay parallel. An empty car clears the
    // entry instead of leaving the previous vehicle in it.
    vm.vehicles[index].reset(o ? o->get<VehicleController>() : nullptr);
    vm.ourvehicles[index].reset(o);
}

// Sets A's position and rotation to P's.
void place(const Ref<GameObject>& a, const Ref<GameObject>& p) {
    GameObject* o = a.get();
    GameObject* at = p.get();
    // Without a start point the vehicle stays where the scene put it.
    if (!o || !at) return;
    o->setPosition(at->position());
    o->setRotation(at->rotation());
}

void paint(const Ref<GameObject>& body, const MaterialRef& mat) {
    GameObject* o = body.get();
    auto* r = o ? o->get<MeshRenderer>() : nullptr;
    if (!r || !mat) return;
    // Replaces the first material slot only; a body with several materials keeps the others.
    if (r->materials.empty()) r->materials.push_back(mat);
    else r->materials.front() = mat;
}

// Stops the vehicle dead and leaves its body free.
void resetBody(const Ref<GameObject>& car) {
    GameObject* o = car.get();
    auto* rb = o ? o->get<RigidBody>() : nullptr;
    if (!rb) return;
    // The constraints end at None whatever they were before, so any that the scene had set on this
    // body are dropped.
    rb->constraints = RigidBody::Constraints::FreezeAll;
    rb->setVelocity(Vec3(0));
    rb->constraints = RigidBody::Constraints::None;
}

} // namespace

// Both blue cars are required. With only one set, levels 6 and 7 fall back to car1 and car2 as a
// pair, so the two sets are not mixed.
bool missionstart_GGegone::parkingLevel() const {
    return (Num == 6 || Num == 7) && blueCar1.get() && blueCar2.get();
}

void missionstart_GGegone::onCreate() {
    SettingsStore& settings = engine().settings();
    Num = settings.getInt(StoredSettings::level_number);
    // A stored level outside the eight (an old or edited settings file) would leave an empty
    // road with no goal and no clock: the nearest level is played and stored instead, so the
    // level selection opens what this level opens.
    if (Num < kFirstLevel || Num > kLastLevel) {
        // A stored -3 becomes 0 and a stored 12 becomes 7.
        const int corrected = std::clamp(Num, kFirstLevel, kLastLevel);
        engine().log().write("missionstart_GGegone: stored level_number " + std::to_string(Num) +
                             " is outside 0 to 7; playing level " + std::to_string(corrected));
        Num = corrected;
        settings.setInt(StoredSettings::level_number, Num);
    }
    // The lists are filled while the scene is created, so they are ready when StartMission calls
    // selectonvehicle.
    VehicleManager* vm = vehicleManager(engine());
    // Levels 0, 2 and 5 match no branch, nor do 6 and 7 without blue cars; they keep the vehicle
    // lists the scene came with.
    if (Num == 1 || Num == 3) {
        if (vm) {
            putVehicle(*vm, 0, car3);
            putVehicle(*vm, 1, car4);
        }
        setShown(car2, false);
        setShown(car1, false);
        setShown(car3, true);
    } else if (Num == 4) {
        setShown(car2, false);
        setShown(car1, false);
        setShown(car3, false);
        setShown(car4, false);
        setShown(Dummytruck, false);
        setShown(LoadedTruck, true);
        setShown(PPL5, true);
        if (vm) putVehicle(*vm, 0, LoadedTruck);
        // The camera controller sits on this same object. Only level 4 changes its height and
        // distance.
        if (auto* cam = object().get<VehicleCameraController>()) {
            cam->followHeight = 10;
            cam->followDistance = 14;
        }
    } else if (parkingLevel()) {
        if (vm) {
            putVehicle(*vm, 0, blueCar1);
            putVehicle(*vm, 1, blueCar2);
        }
        setShown(car2, false);
        setShown(car1, false);
        setShown(blueCar1, true);
    }
}

void missionstart_GGegone::onStart() {
    engine().targetFrameRate = 60;
    // Static, so without this a true left by the previous level would carry over into this
    // briefing.
    isMissionStarted = false;
}

Routine missionstart_GGegone::mission() {
    // Even a wait of 0 s suspends the routine, so `again` is still true for the rest of the frame
    // in which the mission starts.
    co_await waitSeconds(0);
    again = false;
}

void missionstart_GGegone::StartMission() {
    AdsSdk& sdk = AdsSdk::of(engine());
    AdPlacements::hideBanner2(sdk);
    AdPlacements::hideBigBanner(sdk);
    AdPlacements::showBanner(sdk);

    isMissionStarted = true;
    setShown(missionDialoge, false);
    startRoutine("mission");
    setShown(pauseButton, true);
    setShown(Timebar, true);
    setShown(gamecontrols, true);
    if (VehicleManager* vm = vehicleManager(engine())) vm->selectonvehicle();
    if (GameObject* cam = engine().find("Main Camera"))
        if (auto* panels = cam->get<PanelsHandler_GGegone>()) panels->ShowUI();
    for (auto& e : enemyCar) setShown(e, true);
    // A car without a body ends the loop; the cars after it keep their constraints.
    for (auto& car : myCars) {
        GameObject* o = car.get();
        auto* rb = o ? o->get<RigidBody>() : nullptr;
        if (!rb) break;
        rb->constraints = RigidBody::Constraints::None;
    }
    StartGamePlay();
}

void missionstart_GGegone::startTimer(float seconds) {
    GameObject* cam = engine().find("Main Camera");
    auto* timer = cam ? cam->get<TimeManager_GGegone>() : nullptr;
    if (!timer) return;
    // The limit goes in before the timer is enabled, because the timer's onStart copies it into
    // timeLimit.
    timer->timeToCompleteLevel = seconds;
    timer->setEnabled(true);
}

void missionstart_GGegone::StartGamePlay() {
    const bool parking = parkingLevel();
    // Only levels 6 and 7 use this pair; the other cases name their cars directly.
    const Ref<GameObject>& first = parking ? blueCar1 : car1;
    const Ref<GameObject>& second = parking ? blueCar2 : car2;
    switch (Num) {
    case 0:
        setShown(PPL1, true);
        place(car1, L1CP1);
        place(car2, L1cp2);
        // In each case that places vehicles, only the first one gets its body reset; the second is
        // just moved.
        resetBody(car1);
        startTimer(70);
        break;
    case 1:
        setShown(loaded2, true);
        setShown(PPL2, true);
        place(car3, L2CP1);
        setShown(car3, true);
        place(car4, L2cp2);
        resetBody(car3);
        startTimer(80);
        break;
    case 2:
        setShown(loaded2, true);
        setShown(loaded3, true);
        paint(carb1, mat3);
        paint(carb2, mat4);
        setShown(PPL3, true);
        place(car1, L3CP1);
        place(car2, L3cp2);
        resetBody(car1);
        startTimer(70);
        break;
    case 3:
        setShown(loaded2, true);
        setShown(loaded3, true);
        setShown(loaded4, true);
        paint(carb3, mat1);
        paint(carb4, mat2);
        setShown(PPL4, true);
        place(car3, L4CP1);
        setShown(car3, true);
        place(car4, L4cp2);
        resetBody(car3);
        startTimer(70);
        break;
    case 4:
        // Arranged when the scene was created.
        startTimer(70);
        break;
    case 5:
        setShown(loaded3, true);
        setShown(loaded4, true);
        setShown(loaded2, false);
        setShown(PPL6, true);
        place(car1, L6CP1);
        place(car2, L6cp2);
        setShown(car2, true);
        place(Dummytruck, L6truckpos);
        resetBody(car1);
        startTimer(50);
        break;
    case 6:
        setShown(loaded4, true);
        setShown(loaded2, false);
        setShown(loaded3, false);
        paint(carb1, mat3);
        paint(carb2, mat4);
        setShown(PPL7, true);
        place(first, L7CP1);
        place(second, L7cp2);
        // onCreate showed blueCar1 only, so the second car of a parking level first appears here.
        setShown(second, true);
        setShown(L6DummyCars, true);
        // Levels 5, 6 and 7 share this one truck position.
        place(Dummytruck, L6truckpos);
        resetBody(first);
        startTimer(80);
        break;
    case 7:
        setShown(loaded2, false);
        setShown(loaded3, false);
        setShown(loaded4, false);
        paint(carb1, mat1);
        paint(carb2, mat2);
        setShown(PPL8, true);
        place(first, L8CP1);
        place(second, L8cp2);
        setShown(second, true);
        setShown(L6DummyCars, true);
        setShown(L7DummyCars, true);
        place(Dummytruck, L6truckpos);
        resetBody(first);
        startTimer(80);
        break;
    // Num was brought into 0 to 7 in onCreate, so this is reached only if it was changed
    // afterwards.
    default:
        break;
    }
}

} // namespace sc
