/*
 * Times a gun's shots and effects with one clock, fireTime, which each shot resets to 0.
 */
#include "combat/GunController.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"

namespace sc {

void GunController::onUpdate() {
    fireTime += deltaTime();
    if (Input::of(engine()).pointerHeld()) Shoot();
    // By default the effects end 0.02 s after a shot (0.1 * 0.2), while the next shot needs more
    // than 0.1 s.
    if (fireTime >= delay * effectsDisplayTime) {
        if (GameObject* p = FireParticle.get()) p->setActive(false);
        if (Light* l = fireLight.get()) l->setEnabled(false);
    }
}

void GunController::Shoot() {
    if (fireTime <= delay) return;
    fireTime = 0;
    if (SoundSource* s = audio.get(); s && shoot && s->live()) s->playOneShot(shoot);
    if (GameObject* p = FireParticle.get()) p->setActive(true);
    if (Light* l = fireLight.get()) l->setEnabled(true);
}

} // namespace sc
