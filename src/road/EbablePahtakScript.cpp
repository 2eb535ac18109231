/*
 * Enables one script on the gate arm when a car enters and another when it leaves. The tag is read
 * from the collider's own object.
 */
#include "road/EbablePahtakScript.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "road/PahtakMove.h"
#include "road/ReversePahtak.h"

namespace sc {

namespace {

// `R` picks which script to enable; an unset arm, or one without that script, is passed over
// silently.
template <class R>
void swing(const Ref<GameObject>& arm) {
    if (GameObject* a = arm.get())
        if (R* r = a->get<R>()) r->setEnabled(true);
}

} // namespace

void EbablePahtakScript::onTriggerEnter(Collider& other) {
    if (other.object().tag == "car") swing<PahtakMove>(Pahtakl);
}

void EbablePahtakScript::onTriggerExit(Collider& other) {
    if (other.object().tag == "car") swing<ReversePahtak>(Pahtakl);
}

} // namespace sc
