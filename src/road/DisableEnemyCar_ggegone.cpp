/*
 * Tests the tag of the collider's own object and switches off that object, not a parent.
 */
#include "road/DisableEnemyCar_ggegone.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace sc {

void DisableEnemyCar_ggegone::onTriggerEnter(Collider& other) {
    GameObject& o = other.object();
    if (o.tag == "car") o.setActive(false);
}

} // namespace sc
