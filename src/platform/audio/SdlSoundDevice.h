#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/SoftwareMixer.h"
#include "platform/audio/SoundDevice.h"

namespace sc {

class Log;
class Resources;

// The speakers: a SoundDevice on SDL2_mixer. SDL_mixer opens the audio device and calls our
// mixer for every buffer (as its music hook), so that each voice gets its own pitch by
// resampling; clips are made from their recipes by ProceduralAssets, once each.
class SdlSoundDevice : public SoundDevice {
public:
    static constexpr int kSampleRate = 44100;

    // Opens the audio device; nullptr with `why` set when there is none (the game then stays
    // silent and says so). Only one can be open at a time.
    static std::unique_ptr<SdlSoundDevice> open(Log& log, std::string* why = nullptr);
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    // Makes the samples of every clip now, so that the first play of a long one does not stall a frame.
    void prepare(const Resources& resources);

    void start(int voice, const SoundClip& clip, float volume, float pitch, bool loop) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    void setPitch(int voice, float pitch) override;
    void setLoop(int voice, bool loop) override;

private:
    SdlSoundDevice(Log& log, int rate, int channels);
    static void hook(void* self, unsigned char* stream, int bytes);
    SoftwareMixer::Samples samples(const SoundClip& clip);

    Log& log_;
    int rate_;
    int channels_;
    std::mutex mutex_; // the mixer is shared with SDL's audio thread
    SoftwareMixer mixer_;
    std::map<std::string, SoftwareMixer::Samples> cache_;
    std::vector<float> scratch_;
};

} // namespace sc
