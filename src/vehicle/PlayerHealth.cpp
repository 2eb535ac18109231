/*
 * Refills the meter at start, then every frame copies health to the bar and tests it for zero.
 */
#include "vehicle/PlayerHealth.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiImage.h"

namespace sc {

void PlayerHealth::onStart() {
    explode = true;
    playerDead = false;
    currentHealth = maxHealth;
    if (auto* own = object().get<SoundSource>()) audioSource.reset(own);
}

void PlayerHealth::onUpdate() {
    // A fixed 100, whatever maxHealth is.
    if (UiImage* bar = healthProgress.get()) bar->setFillAmount(currentHealth / 100);
    // `explode` is the latch: cleared once the death has run, it keeps later frames at zero health
    // from repeating it.
    if (currentHealth > 0 || !explode) return;
    if (SoundSource* s = audioSource.get(); s && deathSound && s->live()) s->playOneShot(deathSound);
    if (GameObject* effect = particles.get()) engine().instantiate(*effect, object().position(), object().rotation());
    explode = false;
    playerDead = true;
}

} // namespace sc
