#pragma once
#include "platform/core/Resources.h"

namespace sc {

// Where the sound system's voices are heard: the seam for an audio backend. The sound system
// decides what plays, for how long and how loud (so that a headless run and a run with speakers
// agree on it); a device only renders what it is told. Voice ids are never reused in a run.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // `volume` is final: the source's volume, the one-shot's scale and the listener volume.
    virtual void start(int voice, const SoundClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual void setPitch(int voice, float pitch) = 0;
    virtual void setLoop(int voice, bool loop) = 0;
};

} // namespace sc
