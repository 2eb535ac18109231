/*
 * Switches a group of objects on or off together, skipping empty references.
 */
#include "combat/CombatGear.h"

#include "platform/core/GameObject.h"

namespace sc {

void CombatGear::show(bool on) {
    for (const Ref<GameObject>& o : objects)
        if (GameObject* g = o.get()) g->setActive(on);
}

} // namespace sc
