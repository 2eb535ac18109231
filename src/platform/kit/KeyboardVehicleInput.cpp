#include "platform/kit/KeyboardVehicleInput.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/kit/VehicleController.h"

namespace sc {

VehicleController* KeyboardVehicleInput::controller() const {
    if (VehicleController* t = target.get()) return t;
    // Asked each step: the search above runs again only once the scene has lost, gained or
    // rearranged parts. A prototype outside the scene counts none of that, so it always looks.
    const GameObject& o = object();
    if (!o.inScene()) return o.getInParent<VehicleController>();
    const Engine& e = o.engine();
    if (const TreeChanges now = e.treeChanges(); now != aboveAt_) {
        above_ = o.getInParent<VehicleController>();
        aboveAt_ = now;
    }
    return above_;
}

void KeyboardVehicleInput::onFixedUpdate() {
    VehicleController* v = controller();
    if (!v) return;
    const Input& in = Input::of(engine());
    const float pedals = in.axisRaw("Vertical"), steer = in.axis("Horizontal");
    const bool handbrake = in.key(handbrakeKey);
    const bool active = pedals != 0 || steer != 0 || handbrake;
    if (active || wasActive_) v->applyDriverInput(pedals, steer, handbrake ? 1.0f : 0.0f);
    wasActive_ = active;
}

} // namespace sc
