/*
 * Checks ads drawn inside the game's own window, and the analytics events written to a file and
 * the log. A test asks for an ad through AdsSdk, runs engine frames until it has loaded, then
 * looks at the view the backend put into the scene and counts the lines in the log. Loading and
 * closing follow the frames that are run, so the tests need no real waiting. The analytics tests
 * at the end build their own engine, since they need no ads.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/DeviceServices.h"
#include "platform/sdk/ScreenAdsBackend.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace sc::test {
namespace {

class ScreenAdsTest : public ::testing::Test {
protected:
    // Without autoClose a card stays until the player closes it; HeadlessAdsTest passes a number
    // of seconds instead.
    explicit ScreenAdsTest(std::optional<double> autoClose = std::nullopt) : engine(log) {
        log.setEcho(false);
        installPlatform(engine);
        auto b = std::make_unique<ScreenAdsBackend>(engine, ScreenAdsBackend::Options{0.5, 0.5, autoClose});
        // The plain pointer is taken before the move, which leaves b empty. The SDK is given
        // ownership, so the fixture only looks through this pointer and never deletes it.
        backend = b.get();
        sdk = &AdsSdk::install(engine, std::move(b));
    }

    void run(double seconds) {
        // Counts frames at 60 to the second, rounded to the nearest whole: 0.25 s gives int(15.5)
        // = 15 frames and 0.05 s gives 3.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine.frame();
    }
    int count(const std::string& line) const {
        const auto lines = log.lines();
        return int(std::count(lines.begin(), lines.end(), line));
    }
    UiButton& closeButton() {
        GameObject* card = backend->cardView();
        // With no card on screen the exception fails the test with a clear message, where a null
        // button would crash the whole run.
        if (!card) throw std::runtime_error("no card on screen");
        return *engine.findAny("AdCard/Panel/Close")->get<UiButton>();
    }

    Log log;
    Engine engine;
    ScreenAdsBackend* backend = nullptr;
    AdsSdk* sdk = nullptr;
};

struct PlaceCase {
    AdPosition position;
    AdSize size;
    Rect design; // where it sits on the 800 x 480 design screen, origin bottom left
};

class BannerPlaces : public ScreenAdsTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BannerPlaces, ALoadedBannerSitsInItsCornerAtItsSize) {
    const PlaceCase& c = GetParam();
    sdk->requestBanner("unit", c.position, c.size);
    // 15 frames are too few for the ad to load; the 30 that follow make 45, or 0.75 s, by when it
    // must be on screen.
    run(0.25);
    EXPECT_EQ(backend->bannerView("unit"), nullptr) << "shown before it loaded";
    run(0.5);
    GameObject* view = backend->bannerView("unit");
    ASSERT_NE(view, nullptr);
    const Rect r = view->get<UiImage>()->designRect();
    EXPECT_FLOAT_EQ(r.x, c.design.x);
    EXPECT_FLOAT_EQ(r.y, c.design.y);
    EXPECT_FLOAT_EQ(r.width, c.design.width);
    EXPECT_FLOAT_EQ(r.height, c.design.height);
    EXPECT_EQ(count("ads: banner-loaded unit"), 1);
}

// On the 800 x 480 screen a 320 x 50 banner has its left edge at (800 - 320) / 2 = 240 when
// centred and at 800 - 320 = 480 on the right. Its lower edge is at 480 - 50 = 430 on top and at
// (480 - 50) / 2 = 215 in the middle.
INSTANTIATE_TEST_SUITE_P(
    SevenPlacesTwoSizes, BannerPlaces,
    ::testing::Values(PlaceCase{AdPosition::TopLeft, AdSize::banner(), {0, 430, 320, 50}},
                      PlaceCase{AdPosition::TopCentre, AdSize::banner(), {240, 430, 320, 50}},
                      PlaceCase{AdPosition::TopRight, AdSize::banner(), {480, 430, 320, 50}},
                      PlaceCase{AdPosition::Centred, AdSize::banner(), {240, 215, 320, 50}},
                      PlaceCase{AdPosition::BottomLeft, AdSize::banner(), {0, 0, 320, 50}},
                      PlaceCase{AdPosition::BottomCentre, AdSize::banner(), {240, 0, 320, 50}},
                      PlaceCase{AdPosition::BottomRight, AdSize::banner(), {480, 0, 320, 50}},
                      PlaceCase{AdPosition::TopLeft, AdSize::mediumRectangle(), {0, 230, 300, 250}},
                      PlaceCase{AdPosition::BottomRight, AdSize::mediumRectangle(), {500, 0, 300, 250}}));

TEST_F(ScreenAdsTest, HideShowAndDestroySwitchABannerAndASceneLoadDrawsItAgain) {
    sdk->requestBanner("b", AdPosition::TopLeft, AdSize::banner());
    sdk->hideBanner("b"); // before it loaded: it stays hidden once loaded
    run(1);
    EXPECT_EQ(backend->bannerView("b"), nullptr);
    sdk->showBanner("b");
    run(0.05);
    ASSERT_NE(backend->bannerView("b"), nullptr);
    engine.clearScene();
    run(0.05);
    EXPECT_NE(backend->bannerView("b"), nullptr) << "the banner outlives the scene";
    sdk->destroyBanner("b");
    // A destroyed banner is forgotten: showing it must not bring it back, even after another
    // second of frames.
    sdk->showBanner("b");
    run(1);
    EXPECT_EQ(backend->bannerView("b"), nullptr);
    EXPECT_EQ(engine.findAny("AdBanner b"), nullptr);
    // The seam's own lines stay as they were.
    EXPECT_EQ(count("ads: request-banner b top-left 320x50"), 1);
    EXPECT_EQ(count("ads: hide-banner b"), 1);
    EXPECT_EQ(count("ads: destroy-banner b"), 1);
}

TEST_F(ScreenAdsTest, AnEmptyUnitNeverFills) {
    sdk->requestBanner("", AdPosition::TopLeft, AdSize::banner());
    sdk->requestInterstitial("");
    sdk->requestRewardedVideo("");
    run(5);
    sdk->showBanner("");
    sdk->showInterstitial("");
    sdk->showRewardedVideo("");
    run(1);
    // Each of the three requests logs one line, with "-" in place of the empty unit.
    EXPECT_EQ(count("ads: no-fill -"), 3);
    // One line for the interstitial and one for the rewarded video; showing a banner that never
    // filled logs none.
    EXPECT_EQ(count("ads: not-ready -"), 2);
    EXPECT_EQ(backend->cardView(), nullptr);
    EXPECT_EQ(engine.findAny("AdBanner "), nullptr);
}

TEST_F(ScreenAdsTest, AnInterstitialShowsOnceLoadedAndThePlayerClosesIt) {
    sdk->requestInterstitial("end");
    sdk->showInterstitial("end"); // too early
    EXPECT_EQ(backend->cardView(), nullptr);
    run(0.6);
    sdk->showInterstitial("end");
    sdk->showInterstitial("end"); // used up by the first show
    ASSERT_NE(backend->cardView(), nullptr);
    // One line for the show that came too early and one for the second show after loading, since a
    // loaded ad is good for a single showing.
    EXPECT_EQ(count("ads: not-ready end"), 2);
    EXPECT_EQ(count("ads: interstitial-shown end"), 1);

    engine.clearScene(); // a scene load under the card: it is drawn again
    run(0.05);
    ASSERT_NE(backend->cardView(), nullptr);
    run(10);
    ASSERT_NE(backend->cardView(), nullptr) << "only the player closes it in a window";
    UiButton& close = closeButton();
    close.press();
    close.release();
    run(0.05);
    EXPECT_EQ(backend->cardView(), nullptr);
    // Besides the backend letting go of its view, the card's object must be gone from the scene.
    EXPECT_EQ(engine.findAny("AdCard"), nullptr);
    EXPECT_EQ(count("ads: interstitial-closed end"), 1);
}

TEST_F(ScreenAdsTest, ACardTakesTheClickAndTheKeysAndReturnClosesIt) {
    // A game button under the card must see neither the click nor its key.
    GameObject& game = engine.createObject("GameButton");
    auto& under = game.add<UiButton>();
    // Anchors from 0 to 1 with no extra size stretch the button over the whole screen, so a
    // pointer at (100, 100) would land on it if the card let the click through.
    under.setAnchorMin({0, 0});
    under.setAnchorMax({1, 1});
    under.setSize({0, 0});
    under.key = "Return";
    sdk->requestRewardedVideo("video");
    run(0.6);
    sdk->showRewardedVideo("video");
    run(0.05);
    ASSERT_NE(backend->cardView(), nullptr);
    Input& in = Input::of(engine);
    // Input is queued here and taken up by the next frame, which is why a frame runs before each
    // check.
    in.queuePointerMove({100, 100});
    in.queuePointerButton(true);
    engine.frame();
    EXPECT_FALSE(under.pressed());
    in.queuePointerButton(false);
    engine.frame();
    // Press and release go into separate frames, so that the button below can be checked while the
    // key is still down.
    in.queueKey("Return", true);
    engine.frame();
    EXPECT_FALSE(under.pressed());
    in.queueKey("Return", false);
    engine.frame();
    run(0.05);
    EXPECT_EQ(backend->cardView(), nullptr);
    EXPECT_EQ(count("ads: rewarded-closed video"), 1);
}

class HeadlessAdsTest : public ScreenAdsTest {
protected:
    HeadlessAdsTest() : ScreenAdsTest(2.0) {}
};

TEST_F(HeadlessAdsTest, ACardClosesItselfAfterAMoment) {
    sdk->requestInterstitial("i");
    run(0.6);
    sdk->showInterstitial("i");
    // 1.5 s is short of the 2 s set for this fixture; the 0.6 s that follow bring it to 2.1 s,
    // just past the limit.
    run(1.5);
    EXPECT_NE(backend->cardView(), nullptr);
    run(0.6);
    EXPECT_EQ(backend->cardView(), nullptr);
    EXPECT_EQ(count("ads: interstitial-closed i"), 1);
}

TEST_F(ScreenAdsTest, TheInitialisedEventComesAMomentAfterInitialisation) {
    int heard = 0;
    // Kept in a local variable so that the listener's owner lasts for the whole test.
    LifeToken owner = makeLifeToken();
    sdk->whenInitialised(owner, [&] { ++heard; });
    sdk->initialise({});
    // 0.3 s is too early for the event, and 0.7 s in all is past it. The further second below
    // shows that it does not come twice.
    run(0.3);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(sdk->initialised());
    run(0.4);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(sdk->initialised());
    run(1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(count("ads: initialise"), 1);
    EXPECT_EQ(count("ads: initialised"), 1);
}

TEST(AnalyticsTest, EachEventIsOneLineOfAFileInTheDataFolder) {
    TempDir dir;
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    // Set before the first event, so that the file is made in the temporary folder.
    DeviceServices::of(engine).build.dataFolder = dir.path().string();
    Analytics& a = Analytics::of(engine);
    a.start("key-1234");
    a.logEvent("Game started");
    a.logEvent("two\nlines");
    std::ifstream in(dir.path() / Analytics::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    // A line break within an event is written as a backslash and an n, so that two events still
    // make two lines.
    EXPECT_EQ(text.str(), "Game started\ntwo\\nlines\n");
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "analytics: Game started"), lines.end());
    // The key given to start() must not turn up in any line of the log.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("key-1234"), std::string::npos) << line;
}

TEST(AnalyticsTest, WithoutADataFolderEventsGoToTheLogOnly) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    // A copy left by an older build may sit in the folder we run from: it must not grow.
    std::error_code none;
    // Given an error code, file_size() does not throw for a missing file but returns the largest
    // value of its type. The comparison below therefore holds when there is no file either, and
    // fails if one is created.
    const auto before = std::filesystem::file_size(Analytics::kFileName, none);
    Analytics& a = Analytics::of(engine);
    a.logEvent("Game started");
    EXPECT_TRUE(a.file().empty());
    EXPECT_EQ(std::filesystem::file_size(Analytics::kFileName, none), before);
    EXPECT_TRUE(log.contains("analytics: Game started"));
}

} // namespace
} // namespace sc::test
