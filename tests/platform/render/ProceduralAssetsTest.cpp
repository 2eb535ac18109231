/*
 * Checks sounds and pictures that are computed from small recipes. Some tests fill a Resources
 * with the built-in entries, look one up by name, turn it into samples or pixels and measure the
 * result: length, loudness, alpha at chosen points, average colour. Others pass in recipes of
 * their own, some broken on purpose, and read the text written through the problem pointer as well
 * as the output. Nothing is compared with stored reference data, so a sound or picture may change
 * as long as it stays within these bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/ProceduralSounds.h"
#include "platform/render/ProceduralAssets.h"

namespace sc::test {
namespace {

// An int, so sizes derived from it use whole-number division: kRate / 2 is 22050 and kRate / 500
// is 88.
constexpr int kRate = 44100;

// Largest sample by magnitude, so a swing to -0.8 counts as 0.8. An empty clip gives 0 and fails
// the lower bounds set on it below.
float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Upward zero crossings of the signal smoothed over 2 ms, which keeps the hum's fundamental.
int crossings(const std::vector<float>& s) {
    const size_t w = kRate / 500;
    std::vector<float> m(s.size(), 0.0f);
    // Running sum of the last w samples: each step adds the newest and takes off the one that has
    // left the window. It is not divided by w because only its sign is read, and double keeps the
    // rounding error of the many additions and subtractions small.
    double acc = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        acc += s[i];
        if (i >= w) acc -= s[i - w];
        m[i] = float(acc);
    }
    int n = 0;
    // Strictly below zero, then at or above it: -0.1, 0, 0.2 counts once, at the 0.
    for (size_t i = 1; i < m.size(); ++i) n += m[i - 1] < 0 && m[i] >= 0;
    return n;
}

TEST(ProceduralAssetsTest, EveryBuiltInClipLastsItsLengthAndIsHeard) {
    Resources res;
    ProceduralAssets::addBuiltins(res);
    ProceduralSounds::addBuiltins(res);
    for (const std::string& name : ProceduralSounds::builtinClips()) {
        SCOPED_TRACE(name);
        ClipRef clip = res.clip(name);
        // Ends the whole test, not just this name, because clip is dereferenced next.
        ASSERT_TRUE(clip);
        // Starts with text in it, so finding "" afterwards proves that makeClip clears it on
        // success.
        std::string problem = "untouched";
        const std::vector<float> s = ProceduralSounds::makeClip(*clip, kRate, &problem);
        EXPECT_EQ(problem, "");
        // Rounded, not cut off: 0.7f is slightly under 0.7, which makes 30869.9995 samples, and
        // the clip must have 30870.
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(double(clip->length) * kRate)));
        EXPECT_GT(peak(s), 0.3f);
        EXPECT_LE(peak(s), 1.0f);
        // Exact equality of the samples, so any noise in a clip has to come out the same on each
        // call.
        EXPECT_EQ(s, ProceduralSounds::makeClip(*clip, kRate)) << "the same clip twice";
    }
}

TEST(ProceduralAssetsTest, LoopingClipsJoinTheirEndToTheirStartWithoutAJump) {
    Resources res;
    ProceduralAssets::addBuiltins(res);
    ProceduralSounds::addBuiltins(res);
    for (const char* name : {"engine", "music"}) {
        SCOPED_TRACE(name);
        const std::vector<float> s = ProceduralSounds::makeClip(*res.clip(name), kRate);
        // The clip sets its own limit: the step from its last sample back to its first may not
        // exceed the largest step between neighbours inside it. With a steepest inner step of
        // 0.05, ending at 0.10 and starting at 0.12 passes; starting at 0.20 fails.
        float steepest = 0;
        for (size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), steepest);
    }
}

TEST(ProceduralAssetsTest, EnginePitchParameterRaisesTheHum) {
    const SoundClip low{"hum", 1.0f, {{"kind", "engine"}, {"frequency", 40}}};
    const SoundClip high{"hum", 1.0f, {{"kind", "engine"}, {"frequency", 40}, {"pitch", 2}}};
    const int a = crossings(ProceduralSounds::makeClip(low, kRate));
    const int b = crossings(ProceduralSounds::makeClip(high, kRate));
    // Both clips last one second and differ only in pitch, so their counts compare directly. The
    // cast matters: 79 over 40 would be 1 in whole numbers, but is 1.975 here, inside the accepted
    // 1.7 to 2.3.
    EXPECT_NEAR(double(b) / a, 2.0, 0.3) << a << " and " << b << " crossings";
}

TEST(ProceduralAssetsTest, BadSoundRecipesSayWhatIsWrongAndStillFillTheLength) {
    struct Case {
        nlohmann::json recipe;
        // Pieces the message must contain, such as the faulty key in quotes and the bad value; for
        // an unknown kind also the name of one that works.
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {{{"kind", "whistle"}}, {"\"kind\"", "whistle", "engine"}},
        {{{"kind", "tone"}, {"wave", "zigzag"}}, {"\"wave\"", "zigzag"}},
        {{{"kind", "beep"}, {"frequency", "high"}}, {"\"frequency\"", "\"high\""}},
        {{{"kind", "beep"}, {"volume", 3}}, {"\"volume\""}},
        {{{"kind", 7}}, {"\"kind\"", "string"}},
        {nlohmann::json::array({1, 2}), {"recipe object"}},
        {nlohmann::json::object(), {"no \"kind\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe.dump());
        std::string problem;
        const auto s = ProceduralSounds::makeClip({"siren", 0.5f, c.recipe}, kRate, &problem);
        EXPECT_TRUE(problem.starts_with("sound \"siren\": ")) << problem;
        for (const std::string& m : c.mentions) EXPECT_NE(problem.find(m), std::string::npos) << problem;
        EXPECT_EQ(s.size(), static_cast<size_t>(kRate / 2));
        // A rejected recipe must still give something to hear, not silence, though the bound is
        // lower than the 0.3 asked of good clips.
        EXPECT_GT(peak(s), 0.05f);
    }
}

TEST(ProceduralAssetsTest, ClipNamedAsAKindNeedsNoRecipe) {
    std::string problem;
    // The recipe is left empty and the name "horn" picks the sound. Under "siren", which is no
    // kind, the empty recipe object in the test above ends in a complaint instead.
    const auto s = ProceduralSounds::makeClip({"horn", 0.3f, {}}, kRate, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_GT(peak(s), 0.3f);
}

TEST(ProceduralAssetsTest, BuiltInsDoNotReplaceTheGamesOwn) {
    Resources res;
    res.addClip({"click", 0.5f, {{"kind", "beep"}}});
    res.addTexture({"button", 16, 8, {{"kind", "solid"}}});
    // Has to run after the game's own entries are in, so that the names already clash: click keeps
    // its 0.5 s and button its width of 16, while explosion, a name the game did not take, is
    // still added.
    ProceduralAssets::addBuiltins(res);
    ProceduralSounds::addBuiltins(res);
    EXPECT_FLOAT_EQ(res.clip("click")->length, 0.5f);
    EXPECT_EQ(res.texture("button")->width, 16);
    EXPECT_TRUE(res.clip("explosion"));
    for (const std::string& t : ProceduralAssets::builtinTextures()) EXPECT_TRUE(res.texture(t)) << t;
}

TEST(ProceduralAssetsTest, EveryBuiltInTextureHasItsSize) {
    Resources res;
    ProceduralAssets::addBuiltins(res);
    ProceduralSounds::addBuiltins(res);
    for (const std::string& name : ProceduralAssets::builtinTextures()) {
        SCOPED_TRACE(name);
        TextureRef t = res.texture(name);
        std::string problem = "untouched";
        const Image img = ProceduralAssets::makeTexture(*t, &problem);
        EXPECT_EQ(problem, "");
        EXPECT_EQ(img.width, t->width);
        EXPECT_EQ(img.height, t->height);
    }
}

// The renderer makes the game's pictures on a few threads at once before it sends them up.
TEST(ProceduralAssetsTest, PicturesMadeOnSeveralThreadsAtOnceAreTheSameAsOneMadeAlone) {
    Resources res;
    ProceduralAssets::addBuiltins(res);
    // Fixes one order for the textures, so an index means the same picture in alone and together.
    std::vector<TextureRef> all;
    for (const auto& [name, t] : res.textures()) all.push_back(t);
    std::vector<Image> alone;
    for (const TextureRef& t : all) alone.push_back(ProceduralAssets::makeTexture(*t));
    // Sized up front: the threads assign to separate elements, and the vector does not reallocate
    // while they run.
    std::vector<Image> together(all.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // next++ hands each index to exactly one thread. At the end each thread draws one index
        // past the last and stops, so with four threads next finishes at all.size() + 4.
        for (size_t i; (i = next++) < all.size();) together[i] = ProceduralAssets::makeTexture(*all[i]);
    };
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) threads.emplace_back(work);
    // The comparison must wait for these joins; until then together may still be written to.
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(together[i].rgba, alone[i].rgba) << all[i]->name;
}

TEST(ProceduralAssetsTest, ShapesCoverWhereTheyShould) {
    struct Case {
        const char* builtin;
        std::vector<std::pair<Vec2, bool>> probes; // 0..1 across, y down: opaque?
    };
    // Probes sit close on both sides of an edge where they can. For a circle centred in the
    // picture, (0.9, 0.1) is 0.57 from the centre and must be clear, while (0.98, 0.5) is 0.48
    // away and must be filled, so the radius has to lie between the two.
    const std::vector<Case> cases = {
        {"circle", {{{0.5f, 0.5f}, true}, {{0.02f, 0.02f}, false}, {{0.9f, 0.1f}, false}, {{0.98f, 0.5f}, true}}},
        {"ring", {{{0.5f, 0.5f}, false}, {{0.5f, 0.05f}, true}, {{0.02f, 0.02f}, false}}},
        {"button", {{{0.5f, 0.5f}, true}, {{0.01f, 0.01f}, false}, {{0.5f, 0.02f}, true}}},
        {"arrowRight", {{{0.8f, 0.5f}, true}, {{0.8f, 0.2f}, false}, {{0.25f, 0.5f}, true}, {{0.1f, 0.5f}, false}}},
        {"arrowLeft", {{{0.2f, 0.5f}, true}, {{0.2f, 0.2f}, false}}},
        {"arrowUp", {{{0.5f, 0.2f}, true}, {{0.2f, 0.2f}, false}}},
        {"star", {{{0.5f, 0.55f}, true}, {{0.05f, 0.95f}, false}}},
        {"white", {{{0.5f, 0.5f}, true}}},
        {"iconPause", {{{0.37f, 0.5f}, true}, {{0.5f, 0.5f}, false}, {{0.63f, 0.5f}, true}}},
        {"iconLeft", {{{0.3f, 0.5f}, true}, {{0.8f, 0.5f}, false}, {{0.3f, 0.2f}, false}}},
        {"iconRight", {{{0.7f, 0.5f}, true}, {{0.2f, 0.5f}, false}}},
        {"iconPlay", {{{0.45f, 0.5f}, true}, {{0.85f, 0.2f}, false}}},
        {"iconGas", {{{0.35f, 0.5f}, true}, {{0.1f, 0.5f}, false}}},
        // Each pad picture is found by its shape's place in the list: the ends and a pair that
        // differ only in which way their arrow points.
        {"iconRaise", {{{0.70f, 0.40f}, true}, {{0.70f, 0.62f}, false}, {{0.30f, 0.50f}, true}}},
        {"iconLower", {{{0.70f, 0.40f}, false}, {{0.70f, 0.62f}, true}, {{0.30f, 0.50f}, true}}},
        {"iconMenu", {{{0.5f, 0.30f}, true}, {{0.5f, 0.40f}, false}, {{0.5f, 0.70f}, true}}},
        {"iconLock", {{{0.5f, 0.65f}, true}, {{0.5f, 0.30f}, true}, {{0.5f, 0.40f}, false}}},
    };
    Resources res;
    ProceduralAssets::addBuiltins(res);
    ProceduralSounds::addBuiltins(res);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builtin);
        const Image img = ProceduralAssets::makeTexture(*res.texture(c.builtin));
        for (auto [at, opaque] : c.probes) {
            // Scaled by the size minus one, so that 1.0 would land on the last pixel and not past
            // it, then cut to a whole pixel: 0.5 across 64 pixels is 31.5, so pixel 31.
            const Color p = img.pixel(int(at.x * float(img.width - 1)), int(at.y * float(img.height - 1)));
            EXPECT_EQ(p.a > 0.5f, opaque) << "at " << at.x << ", " << at.y << ": alpha " << p.a;
        }
    }
}

TEST(ProceduralAssetsTest, BadTextureRecipesSayWhatIsWrongAndShowMagenta) {
    struct Case {
        Texture texture;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {{"sky", 8, 8, {{"kind", "clouds"}}}, {"\"kind\"", "clouds"}},
        {{"sky", 8, 8, {{"kind", "solid"}, {"color", "blue"}}}, {"\"color\"", "\"blue\""}},
        {{"sky", 8, 8, {{"kind", "arrow"}, {"direction", "north"}}}, {"\"direction\"", "north"}},
        {{"sky", 8, 8, {{"kind", "checker"}, {"cells", 0}}}, {"\"cells\""}},
        {{"sky", 0, 8, {{"kind", "solid"}}}, {"width and height", "0 × 8"}},
        {{"sky", 8, 8, "solid"}, {"recipe object"}},
        {{"sky", 8, 8, {{"kind", "pad"}, {"shape", "rocket"}}}, {"\"shape\"", "rocket", "pause"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture.recipe.dump());
        std::string problem;
        const Image img = ProceduralAssets::makeTexture(c.texture, &problem);
        EXPECT_TRUE(problem.starts_with("texture \"sky\": ")) << problem;
        for (const std::string& m : c.mentions) EXPECT_NE(problem.find(m), std::string::npos) << problem;
        // Holds for the 0 × 8 row too: its own size has no pixels, so the picture shown instead
        // needs a size of its own.
        ASSERT_FALSE(img.empty());
        bool magenta = false;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color p = img.pixel(x, y);
                // One such pixel is enough, so the picture may be a pattern and need not be
                // magenta all over.
                magenta = magenta || (p.r > 0.9f && p.b > 0.9f && p.g < 0.1f);
            }
        EXPECT_TRUE(magenta);
    }
}

// Surfaces read as what they are from their grain and pattern: none is one flat colour, and
// each keeps its own hue.
TEST(ProceduralAssetsTest, SurfacesHaveGrainAndTheirOwnColour) {
    struct Case {
        const char* builtin;
        // A plain function pointer: the lambdas below convert to it only as long as they capture
        // nothing.
        bool (*hue)(Color); // the average colour's test
        float spread;       // at least this much between the darkest and lightest pixel
    };
    const std::vector<Case> cases = {
        {"asphalt", [](Color c) { return c.r < 0.35f && std::fabs(c.r - c.b) < 0.08f; }, 0.08f},
        {"grass", [](Color c) { return c.g > c.r && c.g > c.b; }, 0.08f},
        {"concrete", [](Color c) { return c.r > 0.5f && std::fabs(c.r - c.b) < 0.1f; }, 0.15f},
        {"brick", [](Color c) { return c.r > c.g + 0.1f; }, 0.2f},
        {"windows", [](Color c) { return c.r > 0.4f; }, 0.3f},
        {"kerb", [](Color c) { return c.r > c.g; }, 0.5f},
        {"crossing", [](Color c) { return c.r > 0.3f; }, 0.5f},
    };
    Resources res;
    ProceduralAssets::addBuiltins(res);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builtin);
        const Image img = ProceduralAssets::makeTexture(*res.texture(c.builtin));
        Color sum{0, 0, 0, 0};
        // Both hold r + g + b, which runs from 0 to 3 for channels of 0 to 1, so each starts at
        // the far end of that range.
        float lo = 3, hi = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color p = img.pixel(x, y);
                sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, 1};
                // Two pixels of different hue but equal sum add no spread; only a difference in
                // brightness does.
                lo = std::min(lo, p.r + p.g + p.b);
                hi = std::max(hi, p.r + p.g + p.b);
            }
        const float n = float(img.width * img.height);
        const Color mean{sum.r / n, sum.g / n, sum.b / n, 1};
        EXPECT_TRUE(c.hue(mean)) << mean.r << ", " << mean.g << ", " << mean.b;
        // Divided by 3 to return to the scale of one channel: sums of 0.6 and 2.4 differ by 1.8, a
        // spread of 0.6, enough for the 0.5 asked of kerb and crossing.
        EXPECT_GE((hi - lo) / 3, c.spread);
    }
}

} // namespace
} // namespace sc::test
