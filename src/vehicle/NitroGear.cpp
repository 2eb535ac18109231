/*
 * Switches the nitro control and the listed objects on or off together, skipping empty references.
 */
#include "vehicle/NitroGear.h"

#include "platform/core/GameObject.h"
#include "vehicle/PlayerControl.h"

namespace sc {

void NitroGear::show(bool on) {
    if (PlayerControl* c = control.get()) c->setEnabled(on);
    for (const Ref<GameObject>& o : objects)
        if (GameObject* g = o.get()) g->setActive(on);
}

} // namespace sc
