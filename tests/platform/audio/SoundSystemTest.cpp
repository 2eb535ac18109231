/*
 * Runs the sound system inside a whole engine whose device records what it is told, and judges the
 * result from that record and from the system's own voice count. Sources ask for voices, and
 * engine.frame() lets time pass for them and hands on changed volumes, so the tests count frames
 * instead of waiting. Voices are numbered from 1 in the order they start, which is how the tests
 * tell one from another.
 */
#include <gtest/gtest.h>

#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/audio/RecordingSoundDevice.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SoundSystem.h"

namespace sc::test {
namespace {

using Action = RecordingSoundDevice::Action;

class SoundSystemTest : public ::testing::Test {
protected:
    // The platform must be installed before the system is looked up. The clips' lengths in seconds
    // (2, 0.25 and 1) are what the frame counts below are measured against.
    SoundSystemTest() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        engine.resources().addClip({"music", 2.0f, {}});
        engine.resources().addClip({"click", 0.25f, {}});
        engine.resources().addClip({"boom", 1.0f, {}});
        sound = engine.system<SoundSystem>();
    }

    // A source on a new object; the object starts inactive so that settings come first.
    SoundSource& makeSource(const std::string& clip, bool playOnAwake, bool loop = false) {
        GameObject& o = engine.createObject("Speaker");
        o.setActive(false);
        SoundSource& s = o.add<SoundSource>();
        s.clip = engine.resources().clip(clip);
        s.playOnAwake = playOnAwake;
        s.loop = loop;
        return s;
    }
    // The cast is to a reference, so a device of another type throws std::bad_cast here instead of
    // giving a null pointer.
    const RecordingSoundDevice& recorder() { return dynamic_cast<RecordingSoundDevice&>(sound->device()); }
    // The last volume sent to the device for a voice.
    float lastVolume(int voice) {
        // Stays -1 when the voice was never given a volume. The whole record is walked, so the
        // latest matching event wins.
        float v = -1;
        for (auto& e : recorder().events())
            if (e.voice == voice && (e.action == Action::Start || e.action == Action::Volume)) v = e.volume;
        return v;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }

    // Must stay declared before the engine, which is constructed from it: members are built in
    // this order and destroyed in reverse.
    Log log;
    Engine engine;
    // Found in the engine and not owned here.
    SoundSystem* sound = nullptr;
};

TEST_F(SoundSystemTest, OneShotsOverlayEachOtherAndTheMainClipAndAreAllRecorded) {
    SoundSource& s = makeSource("music", false, true);
    s.object().setActive(true);
    s.play();
    s.playOneShot(engine.resources().clip("click"));
    s.playOneShot(engine.resources().clip("click"), 0.5f);
    s.playOneShot(engine.resources().clip("boom"));
    EXPECT_EQ(sound->startedClips(), (std::vector<std::string>{"music", "click", "click", "boom"}));
    EXPECT_EQ(sound->voiceCount(), 4);
    // The music is voice 1 and the clicks are 2 and 3, so this is the click played at half volume.
    EXPECT_FLOAT_EQ(lastVolume(3), 0.5f);

    // The clicks end after 0.25 s of real time, the boom after 1 s; the looping music goes on,
    // also through a pause of the game's time.
    engine.setTimeScale(0);
    // The counts fit frames of 1/60 s: 16 frames are about 0.27 s, past the clicks, and 16 + 45 =
    // 61 are about 1.02 s, past the boom.
    frames(16);
    EXPECT_EQ(sound->voiceCount(), 2);
    frames(45);
    EXPECT_EQ(sound->voiceCount(), 1);
    frames(200);
    EXPECT_TRUE(s.isPlaying());

    // Playing the main clip again restarts it alone.
    s.playOneShot(engine.resources().clip("boom"));
    // The two voices left are the new boom and the restarted music; the old music voice is gone.
    s.play();
    EXPECT_EQ(sound->voiceCount(), 2);
    EXPECT_EQ(sound->startedClips().back(), "music");
}

TEST_F(SoundSystemTest, PlayOnAwakePlaysEachTimeTheSourceBecomesLive) {
    SoundSource& awake = makeSource("music", true);
    SoundSource& quiet = makeSource("boom", false);
    EXPECT_TRUE(sound->startedClips().empty()); // inactive objects do not play

    awake.object().setActive(true);
    quiet.object().setActive(true);
    EXPECT_EQ(sound->startedClips(), (std::vector<std::string>{"music"}));
    EXPECT_TRUE(awake.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());

    // Disabling ends the voice, so enabling again has to start a new one, which shows as a second
    // "music" in the list.
    awake.setEnabled(false);
    EXPECT_FALSE(awake.isPlaying());
    awake.setEnabled(true);
    EXPECT_EQ(sound->startedClips(), (std::vector<std::string>{"music", "music"}));
}

TEST_F(SoundSystemTest, PauseHoldsEveryVoiceAndUnpauseGoesOn) {
    SoundSource& s = makeSource("boom", false);
    s.object().setActive(true);
    s.play();
    s.playOneShot(engine.resources().clip("click"));
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    // 120 frames are about two seconds, longer than either clip, so a voice that kept ageing would
    // be gone by now.
    frames(120); // paused voices do not run out
    EXPECT_EQ(sound->voiceCount(), 2);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    frames(61);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(sound->voiceCount(), 0);
}

TEST_F(SoundSystemTest, ListenerVolumeScalesAllButSourcesThatIgnoreIt) {
    SoundSource& music = makeSource("music", true, true);
    music.ignoreListenerVolume = true;
    music.volume = 0.8f;
    SoundSource& fx = makeSource("boom", true, true);
    music.object().setActive(true);
    fx.object().setActive(true);

    sound->listenerVolume = 0;
    // The new listener volume reaches voices already playing with the next frame.
    engine.frame();
    EXPECT_FLOAT_EQ(lastVolume(1), 0.8f);
    EXPECT_FLOAT_EQ(lastVolume(2), 0.0f);

    // The listener volume belongs to the engine, not the scene.
    engine.clearScene();
    EXPECT_EQ(sound->voiceCount(), 0);
    EXPECT_FLOAT_EQ(sound->listenerVolume, 0.0f);
    SoundSource& later = makeSource("boom", true);
    later.object().setActive(true);
    // Voice numbers are not used again after the scene is cleared, so this source gets 3. It
    // starts at volume 0 with no frame run in between.
    EXPECT_FLOAT_EQ(lastVolume(3), 0.0f);
}

TEST_F(SoundSystemTest, SilentSourcesSayWhy) {
    SoundSource& s = makeSource("boom", false);
    s.play(); // object inactive
    s.object().setActive(true);
    s.clip = nullptr;
    s.play();
    s.playOneShot(nullptr);
    // Checked after all three refused calls: each leaves a message in the log and starts no clip.
    EXPECT_TRUE(sound->startedClips().empty());
    EXPECT_TRUE(log.contains("SoundSource on Speaker: play: the source is disabled or its object inactive"));
    EXPECT_TRUE(log.contains("SoundSource on Speaker: play: no clip"));
    EXPECT_TRUE(log.contains("SoundSource on Speaker: playOneShot: no clip"));
}

} // namespace
} // namespace sc::test
