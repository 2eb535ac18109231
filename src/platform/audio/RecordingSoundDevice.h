#pragma once
#include <string>
#include <vector>

#include "platform/audio/SoundDevice.h"

namespace sc {

// The headless sound device: hears nothing and writes down everything it is told.
class RecordingSoundDevice : public SoundDevice {
public:
    enum class Action { Start, Stop, Pause, Resume, Volume, Pitch, Loop };
    struct Event {
        Action action;
        int voice = 0;
        std::string clip; // Start only
        float volume = 0; // Start and Volume
        float pitch = 0;  // Start and Pitch
        bool loop = false; // Start and Loop
    };

    void start(int voice, const SoundClip& clip, float volume, float pitch, bool loop) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    void setPitch(int voice, float pitch) override;
    void setLoop(int voice, bool loop) override;

    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
};

} // namespace sc
