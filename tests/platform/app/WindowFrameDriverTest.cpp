// What the window driver decides without opening a window: settings, key names, folders.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#ifdef __linux__
#include <sched.h>
#endif

#include "platform/input/Input.h"
#include "platform/app/WindowFrameDriver.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

// Wraps raw JSON in the fixed identity the tests expect back: displayName becomes the window
// title, and file must be the path that BadSettingsNameTheFileAndKey looks for at the start of
// each error.
BuildSettings settingsWith(nlohmann::json raw) {
    BuildSettings s;
    s.applicationId = "com.example.game";
    s.displayName = "Example";
    s.file = "/games/example/build-settings.json";
    s.raw = std::move(raw);
    return s;
}

TEST(WindowFrameDriverTest, OptionsComeFromTheBuildSettings) {
    // An empty object leaves every key unset, so the values checked below are the defaults.
    auto o = WindowFrameDriver::optionsFor(settingsWith(nlohmann::json::object()), "/data");
    EXPECT_EQ(o.window.title, "Example");
    EXPECT_EQ(o.window.width, 1280);
    EXPECT_EQ(o.window.height, 720);
    EXPECT_TRUE(o.window.vsync);
    EXPECT_TRUE(o.sound);
    EXPECT_EQ(o.dataDir, "/data");

    // No data folder is passed this time, so optionsFor has to come up with one itself; the last
    // check of this test only asks that it is not empty.
    o = WindowFrameDriver::optionsFor(settingsWith({{"window", {{"width", 800}, {"height", 600}, {"fullscreen", true}, {"vsync", false}}},
                                                    {"rendering", {{"fog", false}, {"ambientSky", "#336699"}, {"shadowMapSize", 1024},
                                                                   {"quality", "high"}, {"renderScale", 0.75}}},
                                                    {"audio", {{"enabled", false}}}}));
    EXPECT_EQ(o.window.width, 800);
    EXPECT_TRUE(o.window.fullscreen);
    EXPECT_FALSE(o.window.vsync);
    EXPECT_FALSE(o.rendering.fog);
    // Colours are scaled from bytes to 0..1: the green byte of #336699 is 0x66 = 102, and 102 /
    // 255 = 0.4.
    EXPECT_NEAR(o.rendering.ambientSky.g, 0.4f, 1e-3f);
    EXPECT_EQ(o.rendering.shadowMapSize, 1024);
    EXPECT_EQ(o.rendering.quality, GlRenderer::Quality::High);
    EXPECT_FLOAT_EQ(o.rendering.renderScale, 0.75f);
    EXPECT_FALSE(o.sound);
    EXPECT_FALSE(o.dataDir.empty()) << "the game's own data folder";
}

// Software renderers and phone-class GPUs get the cheap look unless the settings say otherwise.
TEST(WindowFrameDriverTest, AutomaticQualityFollowsTheGlRendererAndItsCores) {
    using Q = GlRenderer::Quality;
    struct Case {
        const char* renderer;
        int cores;
        Q quality;
    };
    // The llvmpipe rows pin the step between 4 cores (Lowest) and 5 (Low). The Radeon row has
    // "LLVM" in its name yet must stay High, so matching on that word alone would break it. An
    // empty renderer name counts as High even with one core.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 15, Q::Low},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 5, Q::Low},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, Q::Lowest},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 2, Q::Lowest},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1, Q::Lowest},
        {"softpipe", 8, Q::Low},
        {"SwiftShader Device (Subzero)", 2, Q::Lowest},
        {"Mali-400 MP", 2, Q::Low},
        {"Adreno (TM) 306", 8, Q::Low},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 2, Q::High},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 16, Q::High},
        {"", 1, Q::High},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.renderer) + " on " + std::to_string(c.cores) + " cores");
        EXPECT_EQ(GlRenderer::qualityFor(c.renderer, c.cores), c.quality);
        GlRenderer::Settings s;
        // Starts at 2048 so that the 1024 expected for both low qualities shows as a change, while
        // High must leave the size alone.
        s.shadowMapSize = 2048;
        const GlRenderer::Settings got = GlRenderer::withQuality(s, c.renderer, c.cores);
        const bool low = c.quality == Q::Low || c.quality == Q::Lowest;
        EXPECT_EQ(got.quality, c.quality);
        EXPECT_EQ(got.shadowMapSize, low ? 1024 : 2048);
        // Reads as Lowest 0.5, Low 0.75, High 1.0.
        EXPECT_FLOAT_EQ(got.renderScale, c.quality == Q::Lowest ? 0.5f : low ? 0.75f : 1.0f);
        EXPECT_EQ(got.shadows, c.quality != Q::Lowest) << "only the lowest quality draws no shadows";
        // Compares two truth values: the radius must be above zero for Low and Lowest, and must
        // not be for High.
        EXPECT_EQ(got.minCasterRadius > 0, low) << "small parts cast shadows only at high";
    }
    // Asked for by name, a quality holds whatever the renderer and cores.
    GlRenderer::Settings forced;
    forced.quality = Q::High;
    EXPECT_EQ(GlRenderer::withQuality(forced, "llvmpipe", 2).shadowMapSize, forced.shadowMapSize);
    EXPECT_TRUE(GlRenderer::withQuality(forced, "llvmpipe", 2).shadows);
    // The reverse case: a fast card with 16 cores still gets the half scale of Lowest when that is
    // what was asked for.
    forced.quality = Q::Lowest;
    EXPECT_FLOAT_EQ(GlRenderer::withQuality(forced, "NVIDIA GeForce RTX 3060/PCIe/SSE2", 16).renderScale, 0.5f);
    forced.renderScale = 0.3f; // a smaller scale from the build settings stays
    EXPECT_FLOAT_EQ(GlRenderer::withQuality(forced, "llvmpipe", 2).renderScale, 0.3f);
}

TEST(WindowFrameDriverTest, DrawingCoresFollowTheAffinityAndMesasThreads) {
    const char* kept = std::getenv("LP_NUM_THREADS");
    // The value is copied because the pointer from getenv may no longer be valid once setenv or
    // unsetenv has run.
    const std::string keptValue = kept ? kept : "";
    ::unsetenv("LP_NUM_THREADS");
    // The count with no thread limit set; the later checks compare against it, so the variable has
    // to be cleared first.
    const int all = GlRenderer::drawingCores();
    EXPECT_GE(all, 1);
    // An upper bound rather than equality, since the affinity mask may allow fewer cores than the
    // machine has.
    EXPECT_LE(all, std::max(1, SDL_GetCPUCount()));
    ::setenv("LP_NUM_THREADS", "1", 1);
    EXPECT_EQ(GlRenderer::drawingCores(), 1);
    ::setenv("LP_NUM_THREADS", "0", 1); // drawn on the calling thread alone
    EXPECT_EQ(GlRenderer::drawingCores(), 1);
    ::setenv("LP_NUM_THREADS", "9999", 1);
    EXPECT_EQ(GlRenderer::drawingCores(), all) << "more threads than cores still draw on the cores";
    ::setenv("LP_NUM_THREADS", "lots", 1);
    EXPECT_EQ(GlRenderer::drawingCores(), all) << "a word is not a number of threads";
#ifdef __linux__
    // The mask is kept so the thread can get all its CPUs back after being pinned to one.
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    ::unsetenv("LP_NUM_THREADS");
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first CPU the thread is already allowed on. CPU 0 can't be assumed, because a
    // container or taskset may have excluded it and setting the affinity would then fail.
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &before)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(GlRenderer::drawingCores(), 1) << "as taskset limits it";
    // Without this, the tests that run later in the same process would stay on one core.
    sched_setaffinity(0, sizeof before, &before);
#endif
    if (kept) ::setenv("LP_NUM_THREADS", keptValue.c_str(), 1);
    else ::unsetenv("LP_NUM_THREADS");
}

TEST(WindowFrameDriverTest, BadSettingsNameTheFileAndKey) {
    // key and found are pieces of the message as it is printed, so key carries its own quotation
    // marks.
    struct Case {
        nlohmann::json raw;
        std::string key, found;
    };
    // Each row breaks one setting. Some have the wrong type (1 is not accepted for a boolean),
    // others the right type but a refused value, such as a renderScale of 2. When a whole section
    // is wrong, as with "window": 3, the error names the section.
    const std::vector<Case> cases = {
        {{{"window", {{"width", "wide"}}}}, "\"window.width\"", "\"wide\""},
        {{{"window", {{"height", 50}}}}, "\"window.height\"", "50"},
        {{{"window", {{"vsync", 1}}}}, "\"window.vsync\"", "1"},
        {{{"window", 3}}, "\"window\"", "3"},
        {{{"rendering", {{"ambientGround", "dark"}}}}, "\"rendering.ambientGround\"", "\"dark\""},
        {{{"rendering", {{"fogEnd", -1}}}}, "\"rendering.fogEnd\"", "-1"},
        {{{"rendering", {{"quality", "ultra"}}}}, "\"rendering.quality\"", "\"ultra\""},
        {{{"rendering", {{"renderScale", 2}}}}, "\"rendering.renderScale\"", "2"},
        {{{"audio", {{"enabled", "yes"}}}}, "\"audio.enabled\"", "\"yes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.dump());
        try {
            WindowFrameDriver::optionsFor(settingsWith(c.raw));
            ADD_FAILURE() << "no error";
        } catch (const BuildSettingsError& e) {
            const std::string m = e.what();
            EXPECT_TRUE(m.starts_with("/games/example/build-settings.json: ")) << m;
            EXPECT_NE(m.find(c.key), std::string::npos) << m;
            // The value appears as JSON writes it, with quotes around text only: found "wide", but
            // found 50.
            EXPECT_NE(m.find("found " + c.found), std::string::npos) << m;
        }
    }
}

TEST(WindowFrameDriverTest, KeysHaveTheirInputNames) {
    // Two keys may share a name: the Android back key acts as Escape and the keypad Enter as
    // Return. An empty name means the key has none, as for Caps Lock and keypad 5.
    const std::vector<std::pair<SDL_Scancode, std::string>> cases = {
        {SDL_SCANCODE_A, "A"},           {SDL_SCANCODE_Z, "Z"},         {SDL_SCANCODE_0, "0"},
        {SDL_SCANCODE_1, "1"},           {SDL_SCANCODE_9, "9"},         {SDL_SCANCODE_F1, "F1"},
        {SDL_SCANCODE_F12, "F12"},       {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_AC_BACK, "Escape"},
        {SDL_SCANCODE_RETURN, "Return"}, {SDL_SCANCODE_KP_ENTER, "Return"}, {SDL_SCANCODE_SPACE, "Space"},
        {SDL_SCANCODE_LSHIFT, "LeftShift"}, {SDL_SCANCODE_RCTRL, "RightControl"}, {SDL_SCANCODE_PAGEDOWN, "PageDown"},
        {SDL_SCANCODE_UP, "Up"},         {SDL_SCANCODE_CAPSLOCK, ""},   {SDL_SCANCODE_KP_5, ""},
    };
    for (auto [sc, name] : cases) EXPECT_EQ(WindowFrameDriver::keyName(sc), name) << SDL_GetScancodeName(sc);
    // Goes through the whole scancode range, so a name added to keyName that Input doesn't know
    // fails here even when it is missing from the table above.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (std::string n = WindowFrameDriver::keyName(sc); !n.empty()) {
            EXPECT_TRUE(Input::isKnownKey(n)) << n;
        }
}

// Puts an environment variable back when the scope ends, also when a failed assertion or an
// exception leaves the test early. Create it before changing the variable, since the constructor
// records the value to restore.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v, had_ = true;
    }
    ~EnvGuard() {
        if (had_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    // Tells a variable that was unset from one set to an empty string, which old_ alone can't do.
    bool had_ = false;
};

// Each step adds a source that outranks the ones before it and leaves those in place, so the order
// of steps is the order of precedence, lowest first.
TEST(WindowFrameDriverTest, ScreenshotsGoToThePicturesFolderElseTheDataFolder) {
    EnvGuard home("HOME"), pictures("XDG_PICTURES_DIR"), config("XDG_CONFIG_HOME");
    std::random_device rd;
    // The random number keeps runs at the same time, or leftovers of an aborted one, from sharing
    // a folder.
    const fs::path root = fs::temp_directory_path() / ("stiltcar-pictures-" + std::to_string(rd()));
    // .config must exist before user-dirs.dirs is written below, as ofstream creates no folders.
    fs::create_directories(root / "home" / ".config");
    ::unsetenv("XDG_PICTURES_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", (root / "home").c_str(), 1);

    EXPECT_EQ(WindowFrameDriver::screenshotFolder(root / "data"), root / "data" / "screenshots");
    fs::create_directories(root / "home" / "Pictures");
    EXPECT_EQ(WindowFrameDriver::screenshotFolder(root / "data"), root / "home" / "Pictures");
    fs::create_directories(root / "home" / "Bilder");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before screenshotFolder looks for it. Pictures still exists, which shows that the file wins
    // over the default name.
    std::ofstream(root / "home" / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                                  << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(WindowFrameDriver::screenshotFolder(root / "data"), root / "home" / "Bilder");
    ::setenv("XDG_PICTURES_DIR", root.c_str(), 1);
    EXPECT_EQ(WindowFrameDriver::screenshotFolder(root / "data"), root);
    fs::remove_all(root);
}

TEST(WindowFrameDriverTest, WithoutADisplayTheErrorSaysRunHeadless) {
    EnvGuard display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    WindowFrameDriver::Options o;
    o.sound = false;
    try {
        WindowFrameDriver d(o);
        // SDL may find a way to show a window without these variables; there is then no error to
        // check, so the test is skipped rather than failed.
        GTEST_SKIP() << "a window opened without DISPLAY (another kind of display is here)";
    } catch (const WindowError& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.find('\n'), std::string::npos) << "one line";
        EXPECT_NE(m.find("--headless"), std::string::npos) << m;
        EXPECT_NE(m.find("DISPLAY"), std::string::npos) << m;
    }
}

} // namespace
} // namespace sc::test

TEST(WindowFrameDriverHelp, NamesThePadButtonsByTheirOwnNames) {
    const auto& lines = sc::WindowFrameDriver::helpLines();
    // A help line is a label, a tab and then the rest. Including the tab makes the whole label
    // match: "B" alone would not find the line for "B, Back".
    auto has = [&](const std::string& start) {
        for (const std::string& l : lines)
            if (l.rfind(start + "\t", 0) == 0) return true;
        return false;
    };
    for (const char* button : {"A", "B, Back", "X", "Y", "Start"}) EXPECT_TRUE(has(button)) << button;
    for (const std::string& l : lines) EXPECT_EQ(l.find("Left Shift, Tab"), std::string::npos) << l;
}
