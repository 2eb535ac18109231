// The speakers' device on SDL's silent "dummy" audio driver, which every machine has.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/audio/ProceduralSounds.h"
#include "platform/render/ProceduralAssets.h"
#include "platform/audio/SdlSoundDevice.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SoundSystem.h"

namespace sc::test {
namespace {

class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) old_ = v, had_ = true;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (had_) ::setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string old_;
    bool had_ = false;
};

TEST(SdlSoundDeviceTest, PlaysTheSoundSystemsVoicesFromGeneratedClips) {
    AudioDriver dummy("dummy");
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    ProceduralAssets::addBuiltins(engine.resources());
    ProceduralSounds::addBuiltins(engine.resources());
    engine.resources().addClip({"broken", 0.2f, {{"kind", "kazoo"}}});
    std::string why;
    auto device = SdlSoundDevice::open(log, &why);
    ASSERT_TRUE(device) << why;
    device->prepare(engine.resources());
    // Played at once, while the clips are still being made on their own thread: it is made
    // here or there, and named once either way.
    device->start(0, *engine.resources().clip("broken"), 1, 1, false);
    device->finishPreparing();
    EXPECT_EQ(log.count("error: sound \"broken\": \"kind\""), 1u) << "a bad recipe is named once, when made";
    device->stop(0);
    engine.system<SoundSystem>()->setDevice(std::move(device));

    GameObject& o = engine.createObject("Engine");
    o.setActive(false);
    SoundSource& s = o.add<SoundSource>();
    s.clip = engine.resources().clip("engine");
    s.loop = true;
    o.setActive(true);
    s.playOneShot(engine.resources().clip("horn"));
    s.pitch = 1.8f;
    for (int i = 0; i < 5; ++i) engine.frame();
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    engine.frame();
    EXPECT_FALSE(s.isPlaying());
}

// A level's music is asked for in its first frame, often before the clip is made: the voice waits
// for the thread that makes it instead of making it again on the game's, and keeps what the game
// set on it meanwhile.
TEST(SdlSoundDeviceTest, AVoiceStartedBeforeItsClipIsMadeWaitsForItWithWhatWasSetOnIt) {
    AudioDriver dummy("dummy");
    Log log;
    log.setEcho(false);
    Resources res;
    res.addClip({"song", 5.0f, {{"kind", "music"}}}); // tens of milliseconds to make
    std::string why;
    auto device = SdlSoundDevice::open(log, &why);
    ASSERT_TRUE(device) << why;
    device->prepare(res);
    const SoundClip& song = *res.clip("song");
    device->start(0, song, 1, 1, true);
    device->start(1, song, 1, 1, true);
    device->stop(1);
    device->start(2, song, 1, 1, true);
    device->pause(2);
    EXPECT_FALSE(device->playing(0)) << "made on this thread, holding it up";
    device->finishPreparing();
    EXPECT_TRUE(device->playing(0));
    EXPECT_FALSE(device->playing(1)) << "stopped while it waited";
    EXPECT_FALSE(device->playing(2)) << "paused while it waited";
    device->resume(2);
    EXPECT_TRUE(device->playing(2));
    EXPECT_TRUE(log.errors().empty());
}

TEST(SdlSoundDeviceTest, ClosingWhileClipsAreStillBeingMadeStopsTheirMaking) {
    AudioDriver dummy("dummy");
    Log log;
    log.setEcho(false);
    Resources res;
    // Several seconds' making in all: closing waits for the clip in hand, not for the rest.
    for (int i = 0; i < 1000; ++i) res.addClip({"hum" + std::to_string(i), 1.0f, {{"kind", "engine"}}});
    std::string why;
    auto device = SdlSoundDevice::open(log, &why);
    ASSERT_TRUE(device) << why;
    const auto begun = std::chrono::steady_clock::now();
    device->prepare(res);
    device.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(2));
    EXPECT_TRUE(log.errors().empty());
}

TEST(SdlSoundDeviceTest, NoAudioDeviceSaysWhy) {
    AudioDriver none("no-such-driver");
    Log log;
    std::string why;
    EXPECT_FALSE(SdlSoundDevice::open(log, &why));
    EXPECT_TRUE(why.starts_with("no audio")) << why;
}

// On ALSA (a machine without a sound card too), the terminal gets none of ALSA's own lines.
TEST(SdlSoundDeviceTest, AlsaKeepsItsDiagnosticsOffTheTerminal) {
    AudioDriver alsa("alsa");
    char path[] = "/tmp/stiltcar-stderr-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const int saved = dup(2);
    dup2(file, 2);
    {
        Log log;
        log.setEcho(false);
        std::string why;
        auto device = SdlSoundDevice::open(log, &why); // opened or not: either is fine here
    }
    dup2(saved, 2);
    close(saved);
    close(file);
    std::ifstream in(path);
    std::stringstream err;
    err << in.rdbuf();
    unlink(path);
    EXPECT_EQ(err.str().find("ALSA lib"), std::string::npos) << err.str();
}

} // namespace
} // namespace sc::test
