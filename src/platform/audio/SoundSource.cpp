/*
 * Turns a source's requests into calls on the engine's SoundSystem, which holds the voices.
 * Starting a sound checks first that the source is live, then the clip, then the sound system; the
 * first check to fail logs an error and ends the call. Pausing, stopping and asking skip these
 * checks and stay quiet without a system.
 */
#include "platform/audio/SoundSource.h"

#include "platform/core/Engine.h"
#include "platform/audio/SoundSystem.h"

namespace sc {

SoundSystem* SoundSource::soundSystem(const char* what) const {
    SoundSystem* s = engine().system<SoundSystem>();
    if (!s) engine().log().error("SoundSource on " + object().path() + ": " + what + ": the engine has no sound system");
    return s;
}

bool SoundSource::canPlay(const char* what) const {
    if (live()) return true;
    engine().log().error("SoundSource on " + object().path() + ": " + what + ": the source is disabled or its object inactive");
    return false;
}

void SoundSource::play() {
    if (!canPlay("play")) return;
    if (!clip) {
        engine().log().error("SoundSource on " + object().path() + ": play: no clip");
        return;
    }
    if (SoundSystem* s = soundSystem("play")) s->play(*this);
}

void SoundSource::playOneShot(ClipRef oneShot, float volumeScale) {
    if (!canPlay("playOneShot")) return;
    if (!oneShot) {
        engine().log().error("SoundSource on " + object().path() + ": playOneShot: no clip");
        return;
    }
    if (SoundSystem* s = soundSystem("playOneShot")) s->playOneShot(*this, oneShot, volumeScale);
}

void SoundSource::pause() {
    if (SoundSystem* s = engine().system<SoundSystem>()) s->pause(*this);
}

void SoundSource::unPause() {
    if (SoundSystem* s = engine().system<SoundSystem>()) s->unPause(*this);
}

void SoundSource::stop() {
    if (SoundSystem* s = engine().system<SoundSystem>()) s->stop(*this);
}

bool SoundSource::isPlaying() const {
    const SoundSystem* s = engine().system<SoundSystem>();
    return s && s->isPlaying(*this);
}

void SoundSource::onEnable() {
    // Testing the clip here keeps a source without one from logging an error whenever it goes
    // live.
    if (playOnAwake && clip) play();
}

// Ends one-shots too, since SoundSystem::stop matches voices by owner alone.
void SoundSource::onDisable() { stop(); }

} // namespace sc
