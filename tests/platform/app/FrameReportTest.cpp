/*
 * Checks the frame time report: its figures, its text, and the driver that times the frames of
 * another driver. Times go in as seconds and come out as milliseconds, with the median and the
 * 99th percentile allowed a small relative error while counts and the longest frame are exact.
 * ReportingFrameDriver takes over the driver it wraps, passes on that driver's answers, makes the
 * file when it is built and fills it when it is destroyed. The tests therefore close the driver's
 * scope before they read the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/app/FrameReport.h"
#include "platform/app/ReportingFrameDriver.h"
#include "tests/platform/core/EngineTestSupport.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

// How far the median and the 99th percentile may be from the exact figures.
constexpr double kResolution = 0.0025;

TEST(FrameReportTest, SummaryOfKnownTimes) {
    FrameReport r;
    // One frame each of 1 to 100 ms. The median lies between 50 and 51, and the 99th value in
    // order is 99, so the expected figures can be read off directly.
    for (int ms = 1; ms <= 100; ++ms) r.add(ms / 1000.0);
    FrameReport::Summary s = r.summary();
    EXPECT_EQ(s.frames, 100u);
    EXPECT_NEAR(s.medianMs, 50.5, 50.5 * kResolution);
    EXPECT_NEAR(s.p99Ms, 99, 99 * kResolution);
    EXPECT_NEAR(s.maxMs, 100, 1e-9);
    EXPECT_EQ(s.over16ms, 84u); // 17 .. 100
    EXPECT_EQ(s.over700ms, 0u);

    r.add(0.8);
    r.add(0.0167); // exactly on the budget is not over it
    s = r.summary();
    EXPECT_EQ(s.over700ms, 1u);
    // 84 from before plus the 0.8 s frame; the frame of 16.7 ms adds nothing.
    EXPECT_EQ(s.over16ms, 85u);
    EXPECT_NEAR(s.maxMs, 800, 1e-9);
}

TEST(FrameReportTest, AMillionFramesAreSummedUpInTheSameSpaceAsAFew) {
    // Mostly quick frames with a tail of slow ones, as a level with hitches gives.
    std::mt19937 random(7);
    // The logarithm of 6 as the mean puts the median of the distribution at 6 ms.
    std::lognormal_distribution<double> ms(std::log(6.0), 0.6);
    std::vector<double> all;
    FrameReport r;
    for (int i = 0; i < 1'000'000; ++i) {
        const double t = ms(random);
        all.push_back(t);
        r.add(t / 1000.0);
    }
    std::sort(all.begin(), all.end());
    const FrameReport::Summary s = r.summary();
    EXPECT_EQ(s.frames, all.size());
    // The count is even, so the exact median is the mean of the two middle times.
    const double median = (all[all.size() / 2 - 1] + all[all.size() / 2]) / 2;
    // The nearest rank: 0.99 x 1,000,000 gives rank 990,000, which is index 989,999 in the sorted
    // list.
    const double p99 = all[static_cast<size_t>(std::ceil(0.99 * double(all.size()))) - 1];
    EXPECT_NEAR(s.medianMs, median, median * kResolution);
    EXPECT_NEAR(s.p99Ms, p99, p99 * kResolution);
    EXPECT_DOUBLE_EQ(s.maxMs, all.back());
    // upper_bound finds the first time strictly above the limit, so a time of exactly 16.7 ms is
    // left out, as in the report.
    EXPECT_EQ(s.over16ms, static_cast<size_t>(all.end() - std::upper_bound(all.begin(), all.end(), 16.7)));
    // A frame of hours still counts as the longest, exactly.
    r.add(7200.0);
    EXPECT_DOUBLE_EQ(r.summary().maxMs, 7'200'000.0);
    // The added 1 is the frame of two hours, which is not in `all`.
    EXPECT_EQ(r.summary().over700ms, static_cast<size_t>(all.end() - std::upper_bound(all.begin(), all.end(), 700.0)) + 1);
}

TEST(FrameReportTest, EmptyReportAndItsText) {
    FrameReport r;
    EXPECT_EQ(r.summary().frames, 0u);
    // With no frames the figures are zeros, and the text keeps all its lines, so a reader of the
    // file needs no special case.
    EXPECT_EQ(r.text(), "frames 0\nmedian_ms 0.000\np99_ms 0.000\nmax_ms 0.000\nover_16.7ms 0\nover_700ms 0\n");
}

class CountingDriver : public FrameDriver {
public:
    int frames = 0;
    bool frame(Engine&) override { return ++frames < 3; }
    PlayScript::ScreenshotWriter screenshotWriter() override {
        return [](const fs::path&) { return std::string("asked"); };
    }
};

// Gives just a path and makes nothing. The random number keeps test runs at the same time out of
// each other's files.
fs::path scratchFile(const std::string& name) {
    std::random_device rd;
    return fs::temp_directory_path() / ("stiltcar-report-" + std::to_string(rd()) + "-" + name);
}

TEST(FrameReportTest, DriverTimesEveryFrameAndWritesTheReportWhenItGoes) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    const fs::path file = scratchFile("report.txt");
    {
        ReportingFrameDriver d(std::make_unique<CountingDriver>(), file, log);
        EXPECT_TRUE(fs::exists(file)) << "made at start, so that a bad path fails early";
        EXPECT_TRUE(d.frame(engine));
        EXPECT_TRUE(d.frame(engine));
        EXPECT_FALSE(d.frame(engine)); // the window closed: passed on
        EXPECT_EQ(d.report().summary().frames, 3u);
        EXPECT_EQ(d.screenshotWriter()("x.png"), "asked");
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(text.str().starts_with("frames 3\nmedian_ms ")) << text.str();
    EXPECT_TRUE(log.contains("frame report written to " + file.string()));
    fs::remove(file);
}

// The frames of the last scene shown are told apart from the one that loaded it.
TEST(FrameReportTest, FramesAfterTheLastSceneLoadAreReportedApart) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    ScratchDir dir;
    dir.write("scenes/a.json", R"({"objects": []})");
    dir.write("scenes/b.json", R"({"objects": []})");
    engine.setAssetRoot(dir.path());
    engine.setBuildList({{"A", "scenes/a.json"}, {"B", "scenes/b.json"}});
    // Scene A is loaded before the timing starts, so the load of B is the one that falls into the
    // timed frames.
    engine.loadSceneNow(0);
    // Unlike CountingDriver it runs the engine's frame itself, because the scene load takes place
    // in there.
    struct Loading : FrameDriver {
        int frames = 0;
        bool frame(Engine& e) override {
            if (++frames == 3) e.loadScene("B"); // loaded at the end of the third frame
            e.frame();
            return true;
        }
        PlayScript::ScreenshotWriter screenshotWriter() override { return {}; }
    };
    const fs::path file = scratchFile("shown.txt");
    {
        ReportingFrameDriver d(std::make_unique<Loading>(), file, log);
        for (int i = 0; i < 7; ++i) d.frame(engine);
        EXPECT_EQ(d.report().summary().frames, 7u);
        // Seven frames less the three up to and including the one that loaded B.
        EXPECT_EQ(d.shown().summary().frames, 4u) << "the four frames after the load";
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The line break in front makes sure that the name stands at the start of a line.
    for (const char* line : {"\nscene_load_ms ", "\nshown_frames 4\n", "\nshown_first_ms ", "\nshown_max_ms "})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in\n" << text.str();
    fs::remove(file);
}

TEST(FrameReportTest, UnwritablePathFailsAtStartNamingIt) {
    Log log;
    // The folder in the path does not exist, so the file cannot be made.
    const fs::path file = scratchFile("no-such-folder") / "report.txt";
    try {
        ReportingFrameDriver d(std::make_unique<CountingDriver>(), file, log);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("--frame-report " + file.string()), std::string::npos) << e.what();
    }
    // writeTo reports the same trouble as a returned message, whereas the driver's constructor
    // throws.
    EXPECT_NE(FrameReport().writeTo(file).find(file.string()), std::string::npos);
}

} // namespace
} // namespace sc::test
