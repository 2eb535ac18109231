#include "vehicle/PickUp.h"

#include <string>

#include "level/PanelsHandler_GGegone.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UiText.h"
#include "shell/SceneObjects.h"

namespace sc {

void PickUp::showCount() {
    shown_ = totalCollectedBottles;
    if (UiText* t = countText.get()) t->text = "Cars:" + std::to_string(totalCollectedBottles);
}

void PickUp::onStart() {
    totalCollectedBottles = 0;
    showCount();
}

void PickUp::onUpdate() {
    // The text changes only with the count; no new string in a steady frame.
    if (shown_ != totalCollectedBottles) showCount();
}

void PickUp::onTriggerEnter(Collider& other) {
    GameObject& o = other.object();
    if (o.tag == "Pick Up") {
        // Two colliders of the vehicle entering one car in the same step collect it once: the
        // car leaves the scene at once and is destroyed at the end of the frame.
        if (!o.activeInHierarchy()) return;
        o.setActive(false);
        engine().destroy(&o);
        setShown(Explosion, true);
        if (auto* s = object().get<SoundSource>(); s && ExplosionClip && s->live()) s->playOneShot(ExplosionClip);
        ++totalCollectedBottles;
        if (totalCollectedBottles == kToWin) {
            if (GameObject* cam = engine().findWithTag("MainCamera"))
                if (auto* p = cam->get<PanelsHandler_GGegone>()) p->Dia_Success();
        } else {
            showCount();
        }
    }
    if (o.tag == "GoUp") startRoutine("GoUps");
}

Routine PickUp::GoUps() {
    setShown(ups, true);
    co_await waitSeconds(20);
    setShown(ups, false);
}

} // namespace sc
