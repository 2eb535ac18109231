#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/audio/SoundDevice.h"

namespace sc {

class SoundSource;

// The engine's sound server: the voices of every sound source, timed on real time, sent to a
// SoundDevice (a recorder when headless). It lives as long as the engine, so the listener
// volume and the record of what played survive scene loads.
class SoundSystem : public EngineSystem {
public:
    SoundSystem(); // with a RecordingSoundDevice
    explicit SoundSystem(std::unique_ptr<SoundDevice> device);
    ~SoundSystem() override;

    // 0..1; scales every voice of sources that do not ignore it.
    float listenerVolume = 1;

    SoundDevice& device() { return *device_; }
    // Moves the voices over to a new device; they start again from the beginning there.
    void setDevice(std::unique_ptr<SoundDevice> device);

    // Every clip name that started playing in this run, in order, one-shots included.
    const std::vector<std::string>& startedClips() const { return started_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }

    // What SoundSource asks of it.
    void play(SoundSource& source);
    void playOneShot(SoundSource& source, const ClipRef& clip, float volumeScale);
    void pause(const SoundSource& source);
    void unPause(const SoundSource& source);
    void stop(const SoundSource& source);
    bool isPlaying(const SoundSource& source) const;

    // Advances the voices by the frame's real time and ends those that ran out.
    void beginFrame(Engine& engine) override;
    // Sends changes of volume, pitch and loop (and of the listener volume) to the device.
    void endFrame(Engine& engine) override;

private:
    struct Voice {
        int id = 0;
        const SoundSource* owner = nullptr; // for matching only; `source` tells if it is alive
        Ref<SoundSource> source;
        ClipRef clip;
        float scale = 1;
        bool oneShot = false;
        bool paused = false;
        bool ended = false;
        double position = 0; // seconds into the clip
        float sentVolume = 0, sentPitch = 1;
        bool sentLoop = false;
    };
    void start(SoundSource& source, const ClipRef& clip, float scale, bool oneShot);
    float volumeOf(const Voice& v) const;
    bool loops(const Voice& v) const;
    void sync(Voice& v);
    template <class Pred> void stopWhere(Pred pred);

    std::unique_ptr<SoundDevice> device_;
    std::vector<Voice> voices_;
    std::vector<std::string> started_;
    int nextId_ = 1;
};

} // namespace sc
