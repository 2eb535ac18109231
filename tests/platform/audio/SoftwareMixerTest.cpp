/*
 * Checks the mixer by arithmetic: voices get constant or tiny sample buffers, a few frames are
 * mixed, and the output is compared with values worked out by hand. The mixers here run at 1000
 * frames a second, so a clip of rate 1000 at pitch 1 uses up one sample per frame. Mixing moves
 * the voices forward, so the order of calls within a test matters even where the mixed result is
 * dropped.
 */
#include <gtest/gtest.h>

#include "platform/audio/SoftwareMixer.h"

namespace sc::test {
namespace {

SoftwareMixer::Samples constant(size_t n, float v) { return std::make_shared<const std::vector<float>>(n, v); }

// Frames (left channel) mixed over `frames`.
std::vector<float> mixed(SoftwareMixer& m, int frames) {
    // The output is interleaved stereo, two floats per frame, so the left channel sits at the even
    // indexes.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<size_t>(i) * 2]);
    return left;
}

int audibleFrames(const std::vector<float>& s) {
    int n = 0;
    for (float v : s) n += v != 0.0f;
    return n;
}

TEST(SoftwareMixerTest, VoicesAddUpAndDoNotCutEachOtherOff) {
    SoftwareMixer m(1000);
    m.start(1, constant(100, 0.25f), 1000, 1, 1, false);
    m.start(2, constant(50, 0.25f), 1000, 1, 1, false);
    const auto s = mixed(m, 200);
    EXPECT_FLOAT_EQ(s[10], 0.5f);
    EXPECT_FLOAT_EQ(s[70], 0.25f);
    EXPECT_FLOAT_EQ(s[150], 0.0f);
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST(SoftwareMixerTest, PitchAndSampleRateChangeHowLongAClipLasts) {
    struct Case {
        float pitch;
        int clipRate;
        int frames;
    };
    // The length is samples * 1000 / (clipRate * |pitch|): 100 samples at pitch 2 last 50 frames,
    // at rate 500 they last 200. Pitch -2 must last as long as 2.
    for (Case c : {Case{1, 1000, 100}, Case{2, 1000, 50}, Case{0.5f, 1000, 200}, Case{1, 500, 200}, Case{-2, 1000, 50}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", rate " << c.clipRate);
        SoftwareMixer m(1000);
        m.start(1, constant(100, 0.5f), c.clipRate, 1, c.pitch, false);
        EXPECT_NEAR(audibleFrames(mixed(m, 400)), c.frames, 1);
    }
}

TEST(SoftwareMixerTest, PitchChangesWhilePlaying) {
    SoftwareMixer m(1000);
    m.start(1, constant(100, 0.5f), 1000, 1, 1, false);
    mixed(m, 50);
    m.setPitch(1, 2);
    // The first 50 frames used 50 of the 100 samples; the other 50 go at two per frame, which
    // leaves 25 frames.
    EXPECT_NEAR(audibleFrames(mixed(m, 100)), 25, 1);
}

TEST(SoftwareMixerTest, VolumeLoopPauseAndStop) {
    SoftwareMixer m(1000);
    m.start(1, constant(10, 0.8f), 1000, 0.5f, 1, true);
    auto s = mixed(m, 35);
    EXPECT_EQ(audibleFrames(s), 35); // looped past its end
    EXPECT_FLOAT_EQ(s[20], 0.4f);
    m.setVolume(1, 0.25f);
    EXPECT_FLOAT_EQ(mixed(m, 1)[0], 0.2f);
    m.pause(1);
    EXPECT_FALSE(m.playing(1));
    EXPECT_EQ(audibleFrames(mixed(m, 10)), 0);
    m.resume(1);
    EXPECT_EQ(audibleFrames(mixed(m, 10)), 10);
    m.setLoop(1, false);
    // 46 frames have advanced the voice (35 + 1 + 10, none while paused), so it stands at sample 6
    // of 10 and has about 4 left to play.
    EXPECT_LT(audibleFrames(mixed(m, 20)), 10);
    m.start(2, constant(10, 0.8f), 1000, 1, 1, true);
    m.stop(2);
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST(SoftwareMixerTest, LoudMixesAreClippedNotWrapped) {
    SoftwareMixer m(1000);
    for (int v = 1; v <= 4; ++v) m.start(v, constant(10, 0.9f), 1000, 1, 1, false);
    // The plain sum would be 4 * 0.9 = 3.6.
    EXPECT_FLOAT_EQ(mixed(m, 1)[0], 1.0f);
}

TEST(SoftwareMixerTest, ResamplingInterpolatesBetweenSamples) {
    SoftwareMixer m(1000);
    // At pitch 0.5 the read position goes 0, 0.5, 1, so frame 1 falls halfway between samples 0
    // and 1.
    m.start(1, std::make_shared<const std::vector<float>>(std::vector<float>{0, 1, 0, 1}), 1000, 1, 0.5f, false);
    const auto s = mixed(m, 4);
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    EXPECT_FLOAT_EQ(s[1], 0.5f);
    EXPECT_FLOAT_EQ(s[2], 1.0f);
}

} // namespace
} // namespace sc::test
