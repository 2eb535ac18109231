#pragma once
#include "platform/core/Component.h"
#include "platform/core/Resources.h"

namespace sc {

class SoundSystem;

// Plays sound clips from its object. It holds the settings; the engine's SoundSystem keeps the
// voices, so a source without a SoundSystem in its engine logs an error and stays silent.
//
// A source has one main voice (play/pause/stop, the clip, the loop flag) and any number of
// one-shot voices on top of it that never cut each other off nor the main voice. Pause and stop
// act on all of them. Sound runs on real time: a time scale of 0 does not pause it.
class SoundSource : public Component {
public:
    ClipRef clip;
    float volume = 1; // 0..1
    float pitch = 1;  // playback speed
    bool loop = false;
    // Plays the clip each time the source becomes live (scene load, activation, enabling).
    bool playOnAwake = true;
    bool mute = false;
    // Heard at its own volume whatever the listener volume (a music channel).
    bool ignoreListenerVolume = false;

    // (Re)starts the clip from the beginning; one-shots go on. A source that is not live, or
    // has no clip, logs why and does nothing.
    void play();
    void pause();
    void unPause();
    void stop();
    // Plays a clip once on top of whatever plays, at volume × volumeScale.
    void playOneShot(ClipRef oneShot, float volumeScale = 1);
    // Some voice of this source is playing and not paused.
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    SoundSystem* soundSystem(const char* what) const;
    bool canPlay(const char* what) const;
};

} // namespace sc
