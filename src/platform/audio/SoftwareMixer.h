#pragma once
#include <map>
#include <memory>
#include <vector>

namespace sc {

// Mixes voices of mono clips into interleaved stereo: each voice plays its samples at its own
// pitch (by resampling: pitch 2 plays twice as fast and an octave up), volume and loop flag,
// added on top of the others, so one-shots never cut each other off. Not thread-safe; the
// sound device holds its lock around every call.
class SoftwareMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    // `outputRate`: frames per second of the output.
    explicit SoftwareMixer(int outputRate);

    // (Re)starts a voice from the beginning. `clipRate` is the clip's own sample rate.
    void start(int voice, Samples samples, int clipRate, float volume, float pitch, bool loop);
    void stop(int voice);
    void pause(int voice);
    void resume(int voice);
    void setVolume(int voice, float volume);
    void setPitch(int voice, float pitch);
    void setLoop(int voice, bool loop);

    // Writes `frames` stereo frames (2 × frames floats, -1..1); voices that run out end.
    void mix(float* out, int frames);

    bool playing(int voice) const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        Samples samples;
        double position = 0; // in clip samples
        double step = 1;     // clip samples per output frame at pitch 1
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
    };
    int rate_;
    std::map<int, Voice> voices_;
};

} // namespace sc
