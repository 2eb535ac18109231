#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

    // Starts making the samples of every clip on a thread of its own, so that neither start-up
    // nor the first play of a long one stalls a frame. A clip played before the thread got to it
    // is made at once by the caller instead. What is wrong with a recipe is logged by the next
    // start() or finishPreparing().
    void prepare(const Resources& resources);
    // Waits until every clip given to prepare() is made, and logs their problems.
    void finishPreparing();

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
    // Looks the clip up in the cache; made when missing, unless `stop` is set first.
    SoftwareMixer::Samples made(const SoundClip& clip, const std::atomic<bool>* stop = nullptr);
    void logProblems();
    void joinMaker();

    Log& log_;
    int rate_;
    int channels_;
    std::mutex mutex_; // the mixer is shared with SDL's audio thread
    SoftwareMixer mixer_;
    std::vector<float> scratch_;
    // Shared with the thread that makes clips ahead of need; the log is not, so that thread's
    // problems wait here for the game's thread to write them.
    std::mutex cacheMutex_;
    std::map<std::string, SoftwareMixer::Samples> cache_;
    std::vector<std::string> problems_;
    std::atomic<bool> stopMaking_{false};
    std::thread maker_;
};

} // namespace sc
