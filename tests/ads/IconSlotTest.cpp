/*
 * Follows a promotion icon from its configuration entry to the screen: the entry gives a name, the
 * name gives a store address and three cache files, and the files are downloaded, checked as PNG,
 * stored and shown in turn. The early tests take these steps singly. The slot tests then run the
 * whole path in an engine against a local server and a temporary data folder, with a static
 * checkall flag telling them when the cache pass is over. The script classes keep their state in
 * static fields, so newProcess must clear them between runs. The last two tests cover the fader
 * and the slide panel alone.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "ads/MiniADdIcon2_script.h"
#include "ads/MiniADdIcon_script.h"
#include "ads/OrvantaAds.h"
#include "ads/ScreenFader.h"
#include "ads/SlideShow.h"
#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/sdk/DeviceServices.h"
#include "platform/sdk/PngTexture.h"
#include "platform/ui/UiImage.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A small PNG of one colour, as the maker's server would send it.
std::string pngBytes(int w, int h, Color c) {
    // The picture goes through a file because savePng writes to a path; the bytes are read back in
    // binary.
    TempDir dir;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, c);
    const fs::path file = dir.path() / "p.png";
    // savePng returns the reason for a failure and an empty string on success. It is thrown
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    if (std::string why = savePng(img, file); !why.empty()) throw std::runtime_error(why);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct EntryCase {
    const char* entry;
    const char* name; // "" when the entry is skipped
};

class IconEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(IconEntries, NamesComeFromTheFileNameAndOnlyEverNameAPlainFile) {
    const EntryCase& c = GetParam();
    std::string why;
    const auto e = iconEntry(c.entry, &why);
    // An empty expected name marks an entry that must be refused, and refused with a reason. The
    // return keeps the checks below from reading an entry that does not exist.
    if (std::string(c.name).empty()) {
        EXPECT_FALSE(e) << c.entry << " gave " << (e ? e->name : "");
        EXPECT_FALSE(why.empty());
        return;
    }
    ASSERT_TRUE(e) << c.entry << ": " << why;
    EXPECT_EQ(e->name, c.name);
    EXPECT_EQ(e->storeAddress, std::string("market://details?id=") + c.name);
    EXPECT_EQ(e->iconFile, std::string(c.name) + ".png");
    EXPECT_EQ(e->extra1File, std::string(c.name) + ".1.png");
    EXPECT_EQ(e->extra2File, std::string(c.name) + ".2.png");
}

// The name is what follows the last "/", without a trailing ".png", and must then be plain.
// "..%2F..%2Fsettings" has no real slash left to cut at and is refused for its percent signs; the
// backslash and the space are refused too. "...png" leaves "..", and ".png" leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, IconEntries,
    ::testing::Values(EntryCase{"https://icons.example/promo/com.example.game.png", "com.example.game"},
                      EntryCase{"com.example.game", "com.example.game"}, // no "/": the whole entry
                      EntryCase{"https://icons.example/a_b-c", "a_b-c"},
                      EntryCase{"https://icons.example/x/..%2F..%2Fsettings.png", ""},
                      EntryCase{"https://icons.example/x/a\\..\\..\\b.png", ""},
                      EntryCase{"https://icons.example/x/my game.png", ""},
                      EntryCase{"https://icons.example/x/...png", ""},
                      EntryCase{"https://icons.example/x/.png", ""},
                      EntryCase{"../../etc/passwd", "passwd"}, // only the file name counts
                      EntryCase{"", ""}));

TEST(IconCacheTest, AFileIsWrittenWholeOrNotAtAll) {
    TempDir dir;
    // The icons folder does not exist yet, so the first write also has to create it.
    const fs::path file = dir.path() / "icons" / "a.png";
    EXPECT_EQ(writeWhole(file, "first"), "");
    EXPECT_EQ(writeWhole(file, "second"), "");
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "second");
    // A target that cannot be replaced (a folder with something in it) stays as it was, and no
    // scratch file is left behind.
    const fs::path blocked = dir.path() / "icons" / "b.png";
    // A folder that is not empty cannot be replaced by a file, which makes the final step fail
    // after the bytes were ready to be written.
    fs::create_directories(blocked / "inside");
    EXPECT_NE(writeWhole(blocked, "bytes"), "");
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_FALSE(fs::exists(blocked.string() + ".part"));
}

TEST(PngTextureTest, OnlyAWholePngWithin4096PixelsASideBecomesATexture) {
    const std::string good = pngBytes(3, 2, {1, 0, 0, 1});
    std::string why;
    auto t = pngTexture("p.png", good, &why);
    ASSERT_TRUE(t) << why;
    EXPECT_EQ((*t)->width, 3);
    EXPECT_EQ((*t)->height, 2);
    ASSERT_TRUE((*t)->pixels);
    // Three by two pixels at four bytes each, 24 in all. The first byte is the red channel, where
    // 1.0 becomes 255.
    EXPECT_EQ((*t)->pixels->size(), 3u * 2u * 4u);
    EXPECT_EQ((*(*t)->pixels)[0], 255);

    std::string wide = good; // the header says 5000 pixels wide: refused before decoding
    // A PNG keeps its width in bytes 16 to 19, high byte first: 0x13 and 0x88 make 0x1388, which
    // is 5000 and above the limit of 4096.
    wide[16] = 0, wide[17] = 0, wide[18] = 0x13, wide[19] = static_cast<char>(0x88);
    const std::string notPng = "<html>site-info</html>, padded to look long enough";
    // The first 40 bytes still hold the signature and the whole header, so the cut copy announces
    // a good size and lacks the picture data.
    for (const std::string& bad : {wide, notPng, good.substr(0, 40), std::string()}) {
        why.clear();
        EXPECT_FALSE(pngTexture("p.png", bad, &why));
        EXPECT_FALSE(why.empty());
    }
}

// The game's start-up as far as the icons go: one engine a run, the data folder kept between
// runs, the shared fields back to their first values as a new process would have them.
class IconSlotTest : public ::testing::Test {
protected:
    // The icon is served at the address in the entry itself. The two extras come from the icon
    // folder address, under the entry's name with .1 and .2 added.
    IconSlotTest() {
        server.route("/promo/com.example.game.png", {200, pngBytes(4, 4, {1, 0, 0, 1})});
        server.route("/icons/com.example.game.1.png", {200, pngBytes(4, 4, {0, 1, 0, 1})});
        server.route("/icons/com.example.game.2.png", {200, pngBytes(4, 4, {0, 0, 1, 1})});
    }
    // Clears the static fields on the way out as well, so a test that runs later does not start
    // with this one's icons.
    ~IconSlotTest() override { newProcess(); }

    void newProcess() {
        OrvantaAds::reset();
        MiniADdIcon_script::reset();
        MiniADdIcon2_script::reset();
    }

    // A run of the game with the entry as the configuration's PackageA.
    struct Run {
        // Declared before the engine, which is built on it, and therefore destroyed after it.
        Log log;
        Engine engine{log};
        GameObject* icon = nullptr;
        Run(const IconSlotTest& t, const std::string& entry) {
            // Silences the console output; the lines are still collected, and logged searches
            // them.
            log.setEcho(false);
            installPlatform(engine);
            registerGameTypes(engine.types());
            engine.network().pin(true);
            auto& build = DeviceServices::of(engine).build;
            build.dataFolder = t.data.path().string();
            build.iconFolderAddress = t.server.url("/icons/");
            // Index 0 is the first slot's entry. It is set before the script is added, so the
            // script finds it when it starts.
            OrvantaAds::arrpackages[0] = entry;
            icon = &engine.createObject("MiniAdIcon");
            icon->add<UiImage>();
            icon->add<ScreenFader>();
            icon->add<MiniADdIcon_script>();
        }
        void frames(double seconds) {
            // Counts sixty frames to a second, so 0.1 is six frames, and runs them without
            // waiting.
            for (int i = 0, n = int(seconds * 60); i < n; ++i) engine.frame();
        }
        // Frames, pausing for the wall clock, until the cache pass is done.
        bool untilCached() {
            // Downloads take real time, so frames alone could run out before the server has
            // answered. The deadline turns a pass that does not finish into a false result, which
            // the callers assert on.
            const auto until = Clock::now() + std::chrono::seconds(30);
            while (!MiniADdIcon_script::checkall && Clock::now() < until) {
                engine.frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return MiniADdIcon_script::checkall;
        }
        std::string shown() const {
            // Gives the file name after the last "/", so "icon-cache/com.example.game.png" reads
            // as "com.example.game.png". An image that is disabled or has no texture gives an
            // empty string.
            const TextureRef& t = icon->get<UiImage>()->sprite;
            return icon->get<UiImage>()->enabled() && t ? t->name.substr(t->name.rfind('/') + 1) : std::string();
        }
        bool logged(const std::string& text) const {
            for (const std::string& l : log.lines())
                if (l.find(text) != std::string::npos) return true;
            return false;
        }
    };

    fs::path cached(const std::string& name) const { return data.path() / "icons" / name; }

    LoopbackServer server;
    TempDir data;
};

TEST_F(IconSlotTest, AnEntryGivesItsStoreAddressAndCacheFilesAndASecondRunShowsThemWithoutDownloading) {
    {
        // The inner block ends the first engine before the second is made, as two runs of the game
        // would follow each other.
        Run first(*this, server.url("/promo/com.example.game.png"));
        ASSERT_TRUE(first.untilCached());
        EXPECT_EQ(MiniADdIcon_script::miniicon_url, "market://details?id=com.example.game");
        EXPECT_EQ(MiniADdIcon_script::url, server.url("/promo/com.example.game.png"));
        for (const char* f : {"com.example.game.png", "com.example.game.1.png", "com.example.game.2.png"})
            EXPECT_TRUE(fs::is_regular_file(cached(f))) << f;
        first.frames(0.1);
        EXPECT_EQ(first.shown(), "com.example.game.png") << "the slideshow starts with the icon";
        // One texture a picture for the run, whoever shows it.
        EXPECT_EQ(first.icon->get<UiImage>()->sprite, first.engine.resources().texture("icon-cache/com.example.game.png"));
        first.icon->get<MiniADdIcon_script>()->OnMiniaddicon();
        EXPECT_TRUE(first.logged("open-url market://details?id=com.example.game"));
    }
    EXPECT_EQ(server.hits("/promo/com.example.game.png"), 1);
    EXPECT_EQ(server.hits("/icons/com.example.game.1.png"), 1);
    EXPECT_EQ(server.hits("/icons/com.example.game.2.png"), 1);

    newProcess();
    Run second(*this, server.url("/promo/com.example.game.png"));
    // The flags were cleared by newProcess, so finding them set after six frames means that they
    // come from the files on disk.
    second.frames(0.1);
    EXPECT_TRUE(MiniADdIcon_script::checkall);
    EXPECT_TRUE(MiniADdIcon_script::miconok && MiniADdIcon_script::icon1ok && MiniADdIcon_script::icon2ok);
    EXPECT_EQ(second.shown(), "com.example.game.png");
    // This makes 5.3 seconds in all: past the 4 seconds of display and near the end of the fade,
    // which finishes at 5.5. The next 0.4 seconds pass that point, so the first extra is up.
    second.frames(5.2); // the icon for 4 s, then it fades out for 1.5 s
    EXPECT_EQ(second.shown(), "com.example.game.png");
    EXPECT_LT(second.icon->get<UiImage>()->color.a, 0.5f) << "the icon fades out";
    second.frames(0.4);
    EXPECT_EQ(second.shown(), "com.example.game.1.png");
    // At about 9.7 seconds the second extra is showing, and at about 12.2 the round has come back
    // to the icon.
    second.frames(4);
    EXPECT_EQ(second.shown(), "com.example.game.2.png");
    second.frames(2.5);
    EXPECT_EQ(second.shown(), "com.example.game.png");
    EXPECT_EQ(server.hits("/promo/com.example.game.png"), 1) << "nothing downloaded again";
    EXPECT_EQ(server.hits("/icons/com.example.game.1.png"), 1);
    EXPECT_EQ(server.hits("/icons/com.example.game.2.png"), 1);
}

TEST_F(IconSlotTest, AnEntryWhoseNameWouldLeaveTheCacheFolderIsSkipped) {
    // "%2F" is an encoded slash. The entry has to be refused as a whole, which shows in the empty
    // static fields and in the icons folder that is not even created.
    Run run(*this, server.url("/promo/..%2F..%2Fsettings.sqlite.png"));
    run.frames(0.5);
    EXPECT_TRUE(run.logged("MiniADdIcon_script: entry \"" + server.url("/promo/..%2F..%2Fsettings.sqlite.png") + "\" skipped"));
    EXPECT_EQ(MiniADdIcon_script::miniicon_url, "");
    EXPECT_EQ(MiniADdIcon_script::url, "");
    EXPECT_FALSE(MiniADdIcon_script::checkall);
    EXPECT_FALSE(fs::exists(data.path() / "icons"));
    EXPECT_EQ(run.shown(), "");
}

TEST_F(IconSlotTest, APictureThatIsNotAPngIsAFailedDownloadAndOnlyTheIconIsShown) {
    server.route("/promo/com.example.game.png", {200, pngBytes(2, 2, {1, 1, 0, 1})});
    // The status alone says success here, so the failure has to be found in the content; the
    // second extra fails by its status instead.
    server.route("/icons/com.example.game.1.png", {200, "<html>not found, but with a 200</html>"});
    server.route("/icons/com.example.game.2.png", {404, "gone"});
    Run run(*this, server.url("/promo/com.example.game.png"));
    // The pass counts as done although two of the three pictures failed. checkall says that the
    // work has ended, and the separate ok flags say what came of it.
    ASSERT_TRUE(run.untilCached());
    EXPECT_TRUE(MiniADdIcon_script::miconok);
    EXPECT_FALSE(MiniADdIcon_script::icon1ok);
    EXPECT_FALSE(MiniADdIcon_script::icon2ok);
    EXPECT_FALSE(fs::exists(cached("com.example.game.1.png")));
    EXPECT_FALSE(fs::exists(cached("com.example.game.2.png")));
    run.frames(0.1);
    EXPECT_EQ(run.shown(), "com.example.game.png");
    // Eight seconds is longer than one full turn of 5.5, so a slideshow that was running would
    // have moved on.
    run.frames(8);
    EXPECT_EQ(run.shown(), "com.example.game.png") << "the icon alone does not move on";
}

TEST_F(IconSlotTest, WithTheIconAndOnlyTheFirstExtraCachedNothingIsShown) {
    fs::create_directories(data.path() / "icons");
    // Both files are put in the cache beforehand, which leaves the second extra as the missing
    // one, and its download fails.
    for (const char* f : {"com.example.game.png", "com.example.game.1.png"}) {
        std::ofstream out(cached(f), std::ios::binary);
        out << pngBytes(2, 2, {1, 1, 1, 1});
    }
    server.route("/icons/com.example.game.2.png", {500, "busy"});
    Run run(*this, server.url("/promo/com.example.game.png"));
    ASSERT_TRUE(run.untilCached());
    run.frames(1);
    EXPECT_EQ(run.shown(), "");
    // The icon alone is shown, as the test before this one checks, but an icon with one extra of
    // two leaves the image switched off.
    EXPECT_FALSE(run.icon->get<UiImage>()->enabled());
}

TEST_F(IconSlotTest, TheSecondSlotMakesItsStoreAddressOnEveryPlatformWithoutAPictureOfItsOwn) {
    // The first slot gets an empty entry, so whatever appears in the store address must come from
    // the second slot's own entry at index 1.
    Run run(*this, "");
    OrvantaAds::arrpackages[1] = server.url("/promo/com.example.game.png");
    GameObject& filler = run.engine.createObject("MiniAdIcon2");
    filler.add<MiniADdIcon2_script>();
    const auto until = Clock::now() + std::chrono::seconds(30);
    // Waits by hand because untilCached watches the first slot's flag, and the second slot has its
    // own.
    while (!MiniADdIcon2_script::checkall && Clock::now() < until) {
        run.engine.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(MiniADdIcon2_script::miniicon_url, "market://details?id=com.example.game");
    EXPECT_FALSE(filler.get<MiniADdIcon2_script>()->checkshowadd);
    EXPECT_TRUE(fs::is_regular_file(cached("com.example.game.2.png")));
    EXPECT_EQ(MiniADdIcon_script::miniicon_url, "") << "each slot class keeps its own fields";
}

TEST(ScreenFaderTest, FadesInUnscaledTimeOutToClearAndBackToWhite) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    registerGameTypes(engine.types());
    GameObject& o = engine.createObject("Icon");
    auto& image = o.add<UiImage>();
    auto& fader = o.add<ScreenFader>();
    engine.frame();
    engine.setTimeScale(0); // a paused game still fades
    fader.FadeToBlack(0.8f);
    // 300 frames are five seconds at sixty a second, longer than either fade. With the time scale
    // at zero, a fade that used scaled time would not have moved at all.
    for (int i = 0; i < 300; ++i) engine.frame();
    EXPECT_LT(image.color.a, 0.05f);
    EXPECT_LT(image.color.r, 0.05f);
    // Here "clear" brings colour and alpha back towards one, the opposite end from FadeToBlack,
    // which takes both towards zero.
    fader.FadeToClear(1.5f);
    for (int i = 0; i < 300; ++i) engine.frame();
    EXPECT_GT(image.color.a, 0.95f);
    EXPECT_GT(image.color.g, 0.95f);
    EXPECT_FALSE(fader.DoFade);
}

TEST(SlideShowTest, SlidesTakeTurnsAndTheCloseButtonHidesThePanel) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    registerGameTypes(engine.types());
    GameObject& panel = engine.createObject("MiniAdPanel");
    auto& show = panel.add<SlideShow>();
    std::vector<GameObject*> slides;
    for (int i = 0; i < 3; ++i) {
        slides.push_back(&engine.createObject("Slide" + std::to_string(i), &panel));
        show.miniAd.emplace_back(slides.back());
    }
    show.MiniAdPanel.reset(&panel);
    show.changeTime = 1;
    show.currentSlide = 7; // out of range: starts at the first
    engine.frame();
    EXPECT_TRUE(slides[0]->activeSelf());
    EXPECT_FALSE(slides[1]->activeSelf());
    std::vector<int> seen;
    // Notes the slide number when it changes and stops at the fourth entry. The limit of 120
    // frames makes a panel that is stuck fail the comparison below instead of looping for ever.
    for (int i = 0; i < 120 && seen.size() < 4; ++i) {
        engine.frame();
        if (seen.empty() || seen.back() != show.currentSlide) seen.push_back(show.currentSlide);
    }
    // After the last slide the count wraps to the first one.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    show.HideMiniAd();
    EXPECT_FALSE(panel.activeSelf());
}

} // namespace
} // namespace sc::test
