/*
 * Links a component's own on/off switch to the engine, which reacts to a change by refreshing the
 * whole object.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace sc {

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // A component that is unattached or outside the scene only stores the flag.
    if (object_ && object_->inScene()) engine().refresh(*object_);
}

bool Component::live() const {
    return enabled_ && !destroyPending_ && object_ && object_->inScene() && !object_->destroyPending() &&
           object_->activeInHierarchy();
}

} // namespace sc
