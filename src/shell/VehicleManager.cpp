#include "shell/VehicleManager.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/kit/KeyboardVehicleInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/core/SettingsStore.h"
#include "platform/kit/TouchVehicleInput.h"
#include "platform/kit/VehicleCameraController.h"
#include "platform/kit/VehicleController.h"
#include "platform/kit/VehicleDamage.h"
#include "platform/kit/VehicleTelemetry.h"
#include "shell/StoredSettings.h"

namespace sc {

namespace {

// The kit's rule for one kind of component: the manager's shared one takes over when the
// override is on or the vehicle has none of its own; otherwise the vehicle's own follows
// `enabled` and the shared one rests.
template <class C>
void setupComponent(C* own, C* shared, bool overrideOwn, VehicleController& vehicle, bool enabled) {
    if (shared && (overrideOwn || !own)) {
        if (own) own->setEnabled(false);
        shared->setEnabled(true);
        shared->target.reset(enabled ? &vehicle : nullptr);
    } else {
        if (own) own->setEnabled(enabled);
        if (shared) shared->setEnabled(false);
    }
}

// The control component of the mode not in use (keys while the pedals are the mode, or the
// other way round) still drives the car in use: the vehicle's own one follows `enabled`, so
// every car the manager hands over answers keys, pad and pedals alike.
template <class C>
void setupOtherMode(C* own, bool enabled) {
    if (own) own->setEnabled(enabled);
}

void setControlsEnabled(GameObject& o, bool on) {
    if (auto* k = o.get<KeyboardVehicleInput>()) k->setEnabled(on);
    if (auto* t = o.get<TouchVehicleInput>()) t->setEnabled(on);
}

} // namespace

GameObject* VehicleManager::vehicleObject(int index) const {
    if (index < 0 || index >= static_cast<int>(ourvehicles.size())) return nullptr;
    return ourvehicles[static_cast<size_t>(index)].get();
}

void VehicleManager::setKinematic(int index, bool kinematic) {
    GameObject* o = vehicleObject(index);
    if (!o) return;
    if (auto* rb = o->get<RigidBody>()) rb->isKinematic = kinematic;
}

void VehicleManager::selectonvehicle() { setKinematic(defaultVehicle, false); }
void VehicleManager::selectoffvehicle() { setKinematic(defaultVehicle, true); }

void VehicleManager::takeSharedComponents() {
    if (playmode == VehiclePlayMode::input) m_commonInputkey.reset(object().get<KeyboardVehicleInput>());
    else m_commonInput.reset(object().get<TouchVehicleInput>());
    m_commonTelemetry.reset(object().get<VehicleTelemetry>());
}

void VehicleManager::switchOffOtherMode() {
    if (playmode == VehiclePlayMode::input) {
        if (auto* t = object().get<TouchVehicleInput>()) t->setEnabled(false);
    } else {
        if (auto* k = object().get<KeyboardVehicleInput>()) k->setEnabled(false);
    }
}

void VehicleManager::onEnable() { takeSharedComponents(); }

void VehicleManager::onStart() {
    SettingsStore& s = engine().settings();
    // Whatever mission selection left in "SelectedPlayer", every gameplay scene starts with
    // vehicle 0.
    s.setInt(StoredSettings::PreviousPlayer, 0);
    s.setInt(StoredSettings::SelectedPlayer, 0);
    s.setInt(StoredSettings::PreviousPlayer, 0);
    const int selected = s.getInt(StoredSettings::SelectedPlayer, defaultVehicle);
    s.setInt(StoredSettings::PreviousPlayer, selected);
    defaultVehicle = selected;

    switchOffOtherMode();
    for (auto& v : vehicles) DisableVehicle(v.get());
    for (size_t i = 0; i < ourvehicles.size(); ++i)
        if (GameObject* o = ourvehicles[i].get()) o->setActive(static_cast<int>(i) == defaultVehicle);
    SelectVehicle(defaultVehicle);
}

bool VehicleManager::isInPlay(int index) const {
    const GameObject* o = vehicleObject(index);
    return o && o->activeInHierarchy() && index < static_cast<int>(vehicles.size()) &&
           vehicles[static_cast<size_t>(index)];
}

bool VehicleManager::isDrivable(int index) const {
    if (!isInPlay(index)) return false;
    const auto* rb = vehicleObject(index)->get<RigidBody>();
    return !rb || !rb->isKinematic;
}

int VehicleManager::nextInPlay(int from, int step, bool drivableOnly) const {
    const int n = static_cast<int>(vehicles.size());
    for (int k = 1; k <= n; ++k) {
        const int i = ((from + step * k) % n + n) % n;
        if (i == from) break;
        if (drivableOnly ? isDrivable(i) : isInPlay(i)) return i;
    }
    return -1;
}

void VehicleManager::switchByKey(int step) {
    // Only while the car in use is free to drive (not in the briefing, a pause or a result),
    // and only to another car that can drive; the hand-over goes the same way as a stored
    // "SelectedPlayer", so the parking goals keep counting from the car in use.
    if (!isDrivable(m_currentVehicleIdx)) return;
    const int to = nextInPlay(m_currentVehicleIdx, step, true);
    if (to < 0) return;
    SettingsStore& s = engine().settings();
    s.setInt(StoredSettings::PreviousPlayer, m_currentVehicleIdx);
    s.setInt(StoredSettings::SelectedPlayer, to);
    ActivateOtherVehicle();
}

void VehicleManager::onUpdate() {
    ActivateOtherVehicle();
    const Input& in = Input::of(engine());
    if (in.keyDown(previousVehicleKey)) switchByKey(-1);
    if (in.keyDown(nextVehicleKey) || in.keyDown(alternateNextVehicleKey)) switchByKey(1);
}

void VehicleManager::ActivateOtherVehicle() {
    SettingsStore& s = engine().settings();
    const int prev = s.getInt(StoredSettings::PreviousPlayer, 0);
    const int sel = s.getInt(StoredSettings::SelectedPlayer, 0);
    if (sel > 2 || sel == prev) return;
    // An index with no vehicle behind it is treated like one out of reach: switching to it
    // would leave the player with every vehicle switched off.
    if (sel < 0 || !vehicleObject(sel)) return;

    s.setInt(StoredSettings::PreviousPlayer, sel);
    takeSharedComponents();
    engine().log().write("VehicleManager: vehicle " + std::to_string(prev) + " -> " + std::to_string(sel));

    defaultVehicle = sel;
    switchOffOtherMode();
    for (auto& v : vehicles) DisableVehicle(v.get());
    vehicleObject(sel)->setActive(true);

    m_currentVehicle.reset();
    if (GameObject* old = vehicleObject(prev)) {
        setControlsEnabled(*old, false);
        if (auto* rb = old->get<RigidBody>()) rb->isKinematic = false;
    }
    SelectVehicle(sel);
    if (GameObject* now = vehicleObject(sel)) {
        setControlsEnabled(*now, true);
        if (auto* rb = now->get<RigidBody>()) rb->isKinematic = false;
    }
}

void VehicleManager::SelectVehicle(int index) {
    if (index >= static_cast<int>(vehicles.size())) return;
    if (VehicleController* current = m_currentVehicle.get()) {
        DisableVehicle(current);
        m_currentVehicle.reset();
    }
    if (index >= 0) {
        m_currentVehicle = vehicles[static_cast<size_t>(index)];
        EnableVehicle(m_currentVehicle.get());
    }
    m_currentVehicleIdx = index;
}

// Both walk the list with wrap-around and pass over cars that are not in the scene (hidden or
// missing): handing the controls to one would leave the player with nothing to drive.
void VehicleManager::SelectPreviousVehicle() {
    if (const int i = nextInPlay(m_currentVehicleIdx, -1, false); i >= 0) SelectVehicle(i);
}

void VehicleManager::SelectNextVehicle() {
    if (const int i = nextInPlay(m_currentVehicleIdx, 1, false); i >= 0) SelectVehicle(i);
}

void VehicleManager::EnableVehicle(VehicleController* vehicle) {
    if (!vehicle) return;
    SetupVehicleComponents(*vehicle, true);
    if (VehicleCameraController* cam = cameraController.get()) {
        cam->setTarget(&vehicle->object());
        cam->resetSmoothing();
    }
}

void VehicleManager::DisableVehicle(VehicleController* vehicle) {
    if (!vehicle) return;
    SetupVehicleComponents(*vehicle, false);
    vehicle->throttleInput = 0;
    vehicle->brakeInput = 1;
}

void VehicleManager::SetupVehicleComponents(VehicleController& vehicle, bool enabled) {
    GameObject& car = vehicle.object();
    auto* keys = car.getInChildren<KeyboardVehicleInput>(true);
    auto* touch = car.getInChildren<TouchVehicleInput>(true);
    if (playmode == VehiclePlayMode::input) {
        setupComponent(keys, m_commonInputkey.get(), overrideVehicleComponents, vehicle, enabled);
        setupOtherMode(touch, enabled);
    } else {
        setupComponent(touch, m_commonInput.get(), overrideVehicleComponents, vehicle, enabled);
        setupOtherMode(keys, enabled);
    }
    setupComponent(car.getInChildren<VehicleTelemetry>(true), m_commonTelemetry.get(), overrideVehicleComponents,
                   vehicle, enabled);
    if (auto* damage = car.getInChildren<VehicleDamage>(true)) damage->enableRepairKey = enabled;
}

} // namespace sc
