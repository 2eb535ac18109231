/*
 * Plays music and named effects through two sources on one object. A music switch starts a fade;
 * onUpdate then moves the volume one step a frame and clears the flags when the fade ends. busy is
 * shared by both fades, so a music request made during either one is dropped, not queued. Effects
 * pass through effect(), and soldier fire also through a gate that SoundsTimer toggles.
 */
#include "audio/SoundFX.h"

#include <algorithm>

#include "platform/audio/ClipChoice.h"
#include "platform/audio/SoundListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "shell/SceneObjects.h"

namespace sc {

void SoundFX::onStart() {
    const auto sources = object().getAll<SoundSource>();
    if (sources.size() < 2) {
        engine().log().error("SoundFX on " + object().path() + ": needs two sound sources (music, effects), found " +
                             std::to_string(sources.size()));
    }
    if (!sources.empty()) musicSource.reset(sources[0]);
    if (sources.size() > 1) soundSource.reset(sources[1]);
    // Sound off mutes the listener; the music is switched on its own.
    if (SoundSource* m = musicSource.get()) m->ignoreListenerVolume = true;
    // The listener volume outlives the scene, so the sound switch shows what is in force.
    soundOn = listenerVolume(engine()) > 0;
    UpdateMusicBt();
    UpdateSoundBt();
}

void SoundFX::onUpdate() {
    if (fadeIn) {
        if (musicVoume < 1) setMusicVolume(musicVoume + 0.01f);
        else fadeIn = busy = false;
    }
    if (fadeOut) {
        if (musicVoume > 0) setMusicVolume(musicVoume - 0.01f);
        else {
            // Reached on the frame after the volume hits 0. Clearing isPlaying lets the next
            // MusicOn start the paused source again.
            fadeOut = busy = false;
            if (SoundSource* m = musicSource.get()) m->pause();
            isPlaying = false;
        }
    }
}

void SoundFX::setMusicVolume(float v) {
    // Steps of 0.01 in floats miss 0 and 1 by a rounding error; snap so a fade takes 100 frames.
    if (v < 0.005f) v = 0;
    if (v > 0.995f) v = 1;
    // Kept even with no music source, so a fade still runs to its end and releases busy.
    musicVoume = std::clamp(v, 0.0f, 1.0f);
    if (SoundSource* m = musicSource.get()) m->volume = musicVoume;
}

void SoundFX::MusicOn() {
    if (fadeIn || busy) return;
    fadeIn = busy = true;
    if (!isPlaying) {
        isPlaying = true;
        if (SoundSource* m = musicSource.get()) {
            // After a fade-out the channel is paused where it stopped.
            if (m->clip && !m->isPlaying()) m->play();
        }
    }
    musicOn = true;
    UpdateMusicBt();
}

void SoundFX::MusicOff() {
    if (fadeOut || busy) return;
    fadeOut = busy = true;
    musicOn = false;
    UpdateMusicBt();
}

void SoundFX::ChangeMusic(bool b) { b ? MusicOn() : MusicOff(); }

void SoundFX::UpdateMusicBt() {
    setShown(StartMusicBt, !musicOn);
    setShown(StopMusicBt, musicOn);
}

void SoundFX::UpdateSoundBt() {
    setShown(StartSoundBt, !soundOn);
    setShown(StopSoundBt, soundOn);
}

void SoundFX::SoundOn() {
    soundOn = true;
    if (SoundSource* s = soundSource.get()) s->volume = 1;
    setListenerVolume(engine(), 1);
    UpdateSoundBt();
}

void SoundFX::SoundOff() {
    soundOn = false;
    if (SoundSource* s = soundSource.get()) s->volume = 0;
    setListenerVolume(engine(), 0);
    UpdateSoundBt();
}

void SoundFX::ChangeSound(bool b) { b ? SoundOn() : SoundOff(); }

void SoundFX::BattleMapSpecific() { invokeRepeating("SoundsTimer", 0.5f, 0.5f); }

void SoundFX::SoundsTimer() { soundsTimerb = !soundsTimerb; }

void SoundFX::effect(const ClipRef& clip) {
    SoundSource* s = soundSource.get();
    // An unset clip, a missing source and a source that is not live all end in silence here, so
    // the named effects need no checks of their own.
    if (s && clip && s->live()) s->playOneShot(clip);
}

void SoundFX::BuildingFinished() { effect(buildingFinished); }
void SoundFX::Move() { effect(move); }
void SoundFX::Click() { effect(click); }
void SoundFX::Close() { effect(close); }
void SoundFX::End() { effect(end); }
void SoundFX::BuildingExplode() { effect(buildingExplosion); }
void SoundFX::SoldierPlace() { effect(bip); }
void SoundFX::SoldierExplode() { effect(soldierExplosion); }
void SoundFX::CannonFire() { effect(randomClip(engine(), cannonFire)); }
void SoundFX::TypeWriter() { effect(randomClip(engine(), typeWriter)); }

void SoundFX::SoldierHit() {
    effect(soldierHit);
    effect(randomClip(engine(), hit));
}

void SoundFX::SoldierDie() {
    // The pairing keeps to the lists the scene gave, whatever their lengths.
    const int i = randomIndex(engine(), die.size());
    // A negative index means there is nothing to pick; cast to size_t it would become a huge one.
    if (i < 0) return;
    effect(die[static_cast<size_t>(i)]);
    // With five die clips and three vortex clips, index 4 pairs with vortex 4 % 3 = 1. The empty
    // check also keeps the modulo from dividing by zero.
    if (!vortex.empty()) effect(vortex[static_cast<size_t>(i) % vortex.size()]);
}

void SoundFX::SoldierFire() {
    if (!soundsTimerb) return;
    effect(soldierFire);
    // The third shot still sounds, then shuts the gate: maxSounds goes 1, 2, 3, and 3 > 2 resets
    // it. The next SoundsTimer tick opens it again. A tick that finds the gate open closes it but
    // leaves the count, so one or two shots carry over to the next opening.
    if (++maxSounds > 2) {
        maxSounds = 0;
        soundsTimerb = false;
    }
}

void SoundFX::BuildingBurn() {
    if (SoundSource* s = soundSource.get(); s && fireBurning && s->live()) {
        s->loop = true;
        s->clip = fireBurning;
        s->play();
    }
    effect(fireBurning);
}

} // namespace sc
