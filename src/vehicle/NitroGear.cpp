#include "vehicle/NitroGear.h"

#include "platform/core/GameObject.h"
#include "vehicle/PlayerControl.h"

namespace sc {

void NitroGear::show(bool on) {
    if (PlayerControl* c = control.get()) c->setEnabled(on);
    for (const Ref<GameObject>& o : objects)
        if (GameObject* g = o.get()) g->setActive(on);
}

// After the frame's movers, so the flame is where the body is drawn this frame.
void NitroGear::onLateUpdate() {
    const PlayerControl* c = control.get();
    const GameObject* at = flamePoint.get();
    GameObject* flame = c ? c->NitroParticals.get() : nullptr;
    if (!at || !flame) return;
    flame->setPosition(at->position());
    flame->setRotation(at->rotation());
}

} // namespace sc
