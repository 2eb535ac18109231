#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/SoftwareMixer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/core/Resources.h"

namespace sc {

class Log;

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
    // is made next, and its voice starts as soon as it is (a level's music, asked for in its
    // first frame, is heard a few milliseconds late rather than holding that frame up); a clip
    // the thread was not given is made at once by the caller. What is wrong with a recipe is
    // logged by the next start() or finishPreparing().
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

    // Heard now: started, its samples made, not paused, not run out.
    bool playing(int voice) const;

private:
    // A voice started before its clip was made, with what the game has set on it since.
    struct Waiting {
        std::string clip;
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
    };
    SdlSoundDevice(Log& log, int rate, int channels);
    static void hook(void* self, unsigned char* stream, int bytes);
    // Looks the clip up in the cache; made when missing.
    SoftwareMixer::Samples made(const SoundClip& clip);
    // Keeps the samples (the first made, when two were) and the recipe's problem, if any.
    SoftwareMixer::Samples store(const std::string& name, SoftwareMixer::Samples samples, const std::string& problem);
    void makeAhead(std::vector<ClipRef> clips);
    void logProblems();
    void joinMaker();

    Log& log_;
    int rate_;
    int channels_;
    // The mixer is shared with SDL's audio thread. Taken before cacheMutex_ where both are.
    mutable std::mutex mutex_;
    SoftwareMixer mixer_;
    std::map<int, Waiting> waiting_;
    std::vector<float> scratch_;
    // Shared with the thread that makes clips ahead of need; the log is not, so that thread's
    // problems wait here for the game's thread to write them.
    std::mutex cacheMutex_;
    std::map<std::string, SoftwareMixer::Samples> cache_;
    std::set<std::string> ahead_;     // given to the thread, not made yet
    std::vector<std::string> wanted_; // of those, what waiting voices play, made first
    std::vector<std::string> problems_;
    std::atomic<bool> stopMaking_{false};
    std::thread maker_;
};

} // namespace sc
