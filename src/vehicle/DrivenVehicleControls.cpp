/*
 * Keeps the shared elevator and view buttons tied to whichever vehicle the manager currently
 * drives. onUpdate compares the manager's current vehicle with the one last followed, and follow
 * rewires buttons and camera anchors only when it changes. bodyUp and sitDown then pass presses to
 * that vehicle's elevator, if it has one.
 */
#include "vehicle/DrivenVehicleControls.h"

#include "platform/core/Engine.h"
#include "platform/kit/VehicleCameraController.h"
#include "platform/kit/VehicleController.h"
#include "platform/kit/VehicleViewConfig.h"
#include "shell/VehicleManager.h"
#include "vehicle/CameraControlls.h"
#include "vehicle/ElevatorScript_GGegone.h"

namespace sc {

namespace {

ElevatorScript_GGegone* elevatorOf(VehicleController* v) {
    return v ? v->object().get<ElevatorScript_GGegone>() : nullptr;
}

void show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->setActive(shown);
}

// Moves a camera value from the old car's anchor to the new car's, when it was on the old one.
void repoint(Ref<GameObject>& camValue, GameObject* old, GameObject* now) {
    if (now && camValue.get() == old) camValue.reset(now);
}

} // namespace

void DrivenVehicleControls::bodyUp() {
    if (auto* e = elevatorOf(driven_.get())) e->bodyUp();
}

void DrivenVehicleControls::sitDown() {
    if (auto* e = elevatorOf(driven_.get())) e->sitDown();
}

void DrivenVehicleControls::onUpdate() {
    VehicleManager* vm = vehicleManager.get();
    VehicleController* now = vm ? vm->m_currentVehicle.get() : nullptr;
    // followed_ forces one pass at the start; without it, having no vehicle at first would look
    // like no change and the buttons would not be set.
    if (followed_ && now == driven_.get()) return;
    follow(now);
}

void DrivenVehicleControls::follow(VehicleController* now) {
    followed_ = true;
    // Only the driven car's elevator holds the shared buttons, so a car left half-way through a
    // motion finishes it without showing them.
    if (VehicleManager* vm = vehicleManager.get())
        for (auto& v : vm->vehicles)
            if (auto* e = elevatorOf(v.get()); e && v.get() != now) {
                e->StandUp.reset();
                e->SitDown.reset();
            }
    driven_.reset(now);
    auto* elevator = elevatorOf(now);
    if (elevator) {
        elevator->StandUp = StandUp;
        elevator->SitDown = SitDown;
    }
    // A car without an elevator hides both buttons.
    show(StandUp, elevator && elevator->isLowered());
    show(SitDown, elevator && elevator->isRaised());

    CameraControlls* v = views.get();
    const auto* view = now ? now->object().get<VehicleViewConfig>() : nullptr;
    // The elevator buttons are already settled here; a car without a view config leaves the
    // previous anchors in place.
    if (!v || !view) return;
    GameObject* follow = view->lookAtPoint ? view->lookAtPoint.get() : &now->object();
    if (GameObject* cam = v->MainCamera.get())
        if (auto* kit = cam->get<VehicleCameraController>()) {
            // This must come before the anchors in v are replaced below, since the old ones show
            // which view the camera is on. A camera on the old front anchor moves to the new car's
            // front view.
            repoint(kit->fixedAnchor, v->frontFixed.get(), view->frontView.get());
            repoint(kit->fixedAnchor, v->BackFixedcam.get(), view->backView.get());
        }
    // A view the new car lacks keeps its earlier anchor.
    if (view->frontView) v->frontFixed = view->frontView;
    if (view->backView) v->BackFixedcam = view->backView;
    v->SmoothFollowCam.reset(follow);
}

} // namespace sc
