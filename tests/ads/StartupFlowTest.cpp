// The start-up scene against a web server on loopback: what it downloads, what it falls back
// to, what it stores and when it moves on to the main menu.
#include <clocale>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ads/GameStartScript.h"
#include "ads/NativeAdScene.h"
#include "ads/OrvantaAds.h"
#include "ads/ShowLoadingPanel.h"
#include "ads/StringCipher.h"
#include "ads/UtilsZelSdk.h"
#include "platform/app/HeadlessFrameDriver.h"
#include "platform/sdk/DeviceServices.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace sc::test {
namespace {

// Runs the start-up scene inside the test process while a loopback server plays the configuration
// host. The fixture clears the static ad state, writes an encrypted address file, points the build
// settings at it and notes the game time of the SDK's initialised event. Tests set a route first,
// then drive frames until the scene leaves, and compare the record, the stored settings, the ad
// calls and the elapsed game time. The last two tests need no scene and call the static parsing
// helpers directly.
constexpr const char* kApp = "com.stiltcar.game";
// Used both to encrypt the address file and as the build's password, and the two must stay equal
// for the file to be readable.
constexpr const char* kPassword = "0123456789abcdef";

// Every attribute; the permuted ones as they are stored. `drop` names one to leave out.
std::string remoteConfiguration(const std::string& wait = "2.5", const std::string& drop = "") {
    // Values starting with "remote-" differ from the "demo-" ones in the packaged copy, so a test
    // can tell which source filled a field.
    const std::vector<std::pair<std::string, std::string>> attributes = {
        {"AdmobBanner", "abcdefg"}, {"AdmobInter", "abcdef"}, {"LeadboltAppTrackerID", "lbcde"},
        {"HeyZapPublisherKey", "hzkey1"}, {"GoogleAnalyticsID", "gaid01"}, {"TesslAdID", "tessl"},
        {"StartApp", "s1t2a3r"}, {"BackFillEnabled", "true"},
        {"PackageA", "https://icons.example/com.example.a.png"}, {"PackageB", "https://icons.example/com.example.game.png"},
        {"PackageC", "https://icons.example/com.example.c.png"}, {"PackageD", "https://icons.example/com.example.d.png"},
        {"PackageE", "https://icons.example/com.example.e.png"}, {"FlurryID", "remote-analytics"},
        {"ShowNewVersionDialog", "0"}, {"ShowMiniAdIconOnGameStart", "1"}, {"LoadingWaitTimeOnGameStart", wait},
        {"ForceDownloadNewGameOnCancelButtonClick", "0"}, {"EnableDelayForbuttonsOnDialogs", "1"},
        {"EnableDelayForLevelSelectionLoadingPanel", "1"}, {"ShowBigBannerOnGameStart", "1"},
        {"ShowBigBannerOnMainMenu", "0"}, {"AdMobAppID", "remote-app"}, {"_bannerAdUnitId", "remote-banner"},
        {"_bannerAdUnit2Id", "remote-banner-2"}, {"_BigBannerAdUnitId", "remote-big"},
        {"_interstitialOnSelectionId", "remote-menus"}, {"_interstitialOnGpEndId", "remote-end"},
        {"_interstitialOnExit", "remote-exit"}, {"_VideoOnRewardId", "remote-video"}, {"_NativeAdID", "remote-native"},
        {"xmlURL", "https://config.example/ads.xml"}};
    // A dropped attribute is absent altogether, not present with an empty value. Values are
    // written unescaped and must hold no quotes or markup.
    std::string doc = "<?xml version=\"1.0\"?>\n<Configuration>\n  <IDs";
    for (const auto& [name, value] : attributes)
        if (name != drop) doc += " " + name + "=\"" + value + "\"";
    return doc + "/>\n</Configuration>\n";
}

// These are static members that outlive an engine, so the fixture calls this on construction,
// against leftovers of earlier tests, and again on destruction, for the tests that follow.
void resetStartup() {
    resetSharedState();
    OrvantaAds::reset();
    GameStartScript::reset();
    NativeAdScene::isPluginsLoaded = true;
    ShowLoadingPanel::adsAlreadyShown = false;
    UtilsZelSdk::isDebugOn = false;
}

// The packaged start-up scene with its address file pointing at the loopback server.
class StartupFlow : public GamePlayWorld {
protected:
    // The server and both directories are declared further down but already exist here, since
    // members are initialised before the constructor body runs.
    StartupFlow() {
        resetStartup();
        engine.network().pin(true);
        std::ofstream(streaming.path() / (std::string(kApp) + ".xml"))
            << StringCipher::Encrypt("<Configuration><IDs xmlURL=\"" + server.url("/ads.xml") + "\"/></Configuration>", kPassword);
        // Has to be a reference: with a copy, the assignments below would never reach the engine's
        // own services.
        auto& build = DeviceServices::of(engine).build;
        build.applicationId = kApp;
        build.displayName = "Stiltcar";
        build.streamingAssets = streaming.path().string();
        build.addressFilePassword = kPassword;
        build.dataFolder = data.path().string(); // the analytics file goes there
        // Registered before a scene is loaded so that the event cannot be missed. The callback
        // writes into this fixture and is registered with its `listening` token.
        AdsSdk::of(engine).whenInitialised(listening, [this] { initialisedAt = engine.time().time; });
    }
    ~StartupFlow() override { resetStartup(); }

    // Runs the start-up scene the way the game does (headless frames, kept to the wall clock
    // while the download is in flight) until it leaves; the game time it left at.
    double runStartup() {
        // The limit of 120 game seconds only stops a scene that never leaves, so callers must
        // check the scene name themselves. The result is a reading of the game clock, not a
        // duration; a second run in the same test has to subtract its own starting time.
        engine.loadSceneNow(0);
        HeadlessFrameDriver driver;
        while (engine.sceneName() == "Startup" && engine.time().time < 120) driver.frame(engine);
        return engine.time().time;
    }
    bool logged(const std::string& text) const { return log.contains(text); }

    LoopbackServer server;
    TempDir streaming;
    TempDir data;
    LifeToken listening = makeLifeToken();
    // Stays empty until the initialised event comes, so tests assert that it is set before they
    // dereference it.
    std::optional<double> initialisedAt;
};

TEST_F(StartupFlow, ACompleteRemoteConfigurationFillsTheRecordStoresTheSwitchesAndStartsTheSdk) {
    server.route("/ads.xml", {200, remoteConfiguration("2.5")});
    const double left = runStartup();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    EXPECT_EQ(server.hits("/ads.xml"), 1);
    EXPECT_TRUE(logged("URL is: " + server.url("/ads.xml")));
    EXPECT_TRUE(logged("WWW Ok!: "));
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "remote-banner");
    EXPECT_EQ(AdIDs::_interstitialOnExit, "remote-exit");
    // The stored "abcdefg" keeps its first letter and has each following pair swapped: a, bc to
    // cb, de to ed, fg to gf. StartAppID below follows the same pattern, from "s1t2a3r" to
    // "st1a2r3".
    EXPECT_EQ(AdIDs::AdmobBannerID, "acbedgf");
    EXPECT_EQ(AdIDs::FlurryID, "remote-analytics");
    EXPECT_EQ(OrvantaAds::PackageB, "https://icons.example/com.example.game.png");
    EXPECT_EQ(engine.settings().getInt("EnableDelayForbuttonsOnDialogs"), 1);
    EXPECT_EQ(engine.settings().getInt("EnableDelayForLevelSelectionLoadingPanel"), 1);
    EXPECT_EQ(engine.settings().getString("StartAppID"), "st1a2r3");
    EXPECT_EQ(engine.settings().getString("BundleIdentifier"), kApp);
    EXPECT_TRUE(OrvantaAds::orvantaAdsSdk_initialized);
    EXPECT_EQ(countAds("initialise remote-banner"), 1u);
    EXPECT_EQ(countAds("request-banner remote-big top-left 300x250"), 1u);
    EXPECT_EQ(countAds("request-banner remote-banner-2 top-right 320x50"), 1u);
    EXPECT_EQ(countAds("request-interstitial remote-menus"), 1u);
    EXPECT_EQ(countAds("request-rewarded remote-video"), 1u);
    // After the loading wait: the big banner goes, the first banner comes.
    EXPECT_EQ(countAds("hide-banner remote-big"), 1u);
    EXPECT_EQ(countAds("request-banner remote-banner top-left 320x50"), 1u);
    EXPECT_TRUE(logged("analytics: Game started"));
    // "2.5" seconds after the SDK said it was initialised, to within the frame it ends in.
    ASSERT_TRUE(initialisedAt);
    // The small tolerance absorbs rounding in the summed frame times. The upper bound allows two
    // sixtieths of a second, so the accepted range is about 2.5 to 2.533; writing 2.0 keeps the
    // division from being an integer one that gives 0.
    EXPECT_GE(left - *initialisedAt, 2.5 - 1e-6);
    EXPECT_LE(left - *initialisedAt, 2.5 + 2.0 / 60);
}

// Only the wait falls back here: the download itself succeeds, and the six seconds are still
// counted from the initialised event.
TEST_F(StartupFlow, AWaitThatIsNotANumberGivesSixSeconds) {
    server.route("/ads.xml", {200, remoteConfiguration("soon")});
    const double left = runStartup();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    ASSERT_TRUE(initialisedAt);
    EXPECT_GE(left - *initialisedAt, 6 - 1e-6);
    EXPECT_LE(left - *initialisedAt, 6 + 2.0 / 60);
}

struct FallbackCase {
    const char* name;
    // A row that gives only status and body leaves the route's remaining member, the way of
    // answering, at its default.
    LoopbackServer::Route route;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one StartupFlow already has.
class StartupFallback : public StartupFlow, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(StartupFallback, ReadsThePackagedCopyAndMovesOnBeforeTheWatchdogs) {
    server.route("/ads.xml", GetParam().route);
    const double left = runStartup();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    // One request even when the reply is unusable: the scene turns to the packaged copy without
    // asking again.
    EXPECT_EQ(server.hits("/ads.xml"), 1);
    // The packaged demonstration units.
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "demo-banner");
    EXPECT_EQ(AdIDs::FlurryID, "demo-analytics");
    EXPECT_TRUE(OrvantaAds::orvantaAdsSdk_initialized);
    EXPECT_EQ(countAds("initialise demo-banner"), 1u);
    EXPECT_EQ(engine.settings().getString("StartAppID"), "demsoa-rtpta");
    // By the loading wait, not by a watchdog.
    EXPECT_LT(left, NativeAdScene::kWatchdogSeconds);
    ASSERT_TRUE(initialisedAt);
    // The packaged copy's own wait is 1.0 second, so this also shows that the 2.5 in the refused
    // remote document was not used.
    EXPECT_NEAR(left - *initialisedAt, 1.0, 2.0 / 60);
}

// The 503 row carries a complete, valid document, so the status alone must cause the fallback,
// while the placeholder page has a good status and a body without the configuration. With the
// silent server no reply ever ends the request, so the game has to give up by itself early enough
// to leave before the watchdog.
INSTANTIATE_TEST_SUITE_P(
    Downloads, StartupFallback,
    ::testing::Values(
        FallbackCase{"placeholder_page", {200, "<html><body><div id=\"site-info\">Coming soon</div></body></html>"}},
        FallbackCase{"error_status", {503, remoteConfiguration()}},
        FallbackCase{"malformed_body", {200, "<Configuration><IDs AdmobBanner=\"abcdefg\""}},
        FallbackCase{"dropped_connection", {200, remoteConfiguration(), LoopbackServer::Way::Drop}},
        FallbackCase{"server_never_answers", {200, "", LoopbackServer::Way::Silent}}),
    [](const auto& param) { return std::string(param.param.name); });

// A document that downloads well but lacks an attribute is a different case from a failed
// download: the packaged copy does not step in, and fields read before the gap keep their remote
// values. Without the initialised event no loading wait can end the scene.
TEST_F(StartupFlow, AMissingRequiredAttributeLeavesTheSdkUnstartedAndTheSceneLeavesByItsWatchdog) {
    server.route("/ads.xml", {200, remoteConfiguration("2.5", "_interstitialOnExit")});
    const double left = runStartup();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    EXPECT_EQ(AdIDs::_BigBannerAdUnitId, "remote-big"); // read before the missing one
    EXPECT_EQ(AdIDs::_VideoOnRewardId, "");             // after it
    EXPECT_FALSE(OrvantaAds::orvantaAdsSdk_initialized);
    EXPECT_EQ(engine.settings().getString("StartAppID"), "");
    EXPECT_EQ(countAds("initialise remote-banner"), 0u);
    EXPECT_FALSE(initialisedAt);
    // The clock reading is compared with the constant directly, which works because the scene is
    // loaded while the game clock is still at about zero.
    EXPECT_GE(left, ShowLoadingPanel::kWatchdogSeconds);
    EXPECT_LE(left, ShowLoadingPanel::kWatchdogSeconds + 2.0 / 60);
}

TEST_F(StartupFlow, ASecondVisitStartsNoDownloadAndConfiguresNothingAgain) {
    server.route("/ads.xml", {200, remoteConfiguration()});
    runStartup();
    ASSERT_EQ(engine.sceneName(), "MainMenu");
    // Marks where the first visit's ad calls end, so the loop below looks only at the new ones.
    // Its rfind with position 0 is a prefix test: it matches entries that begin with "initialise".
    const size_t calls = ads.size();
    // The game clock runs on between visits, so the second stay is measured from here.
    // initialisedAt still holds the first visit's time and is no use for it.
    const double before = engine.time().time;
    const double left = runStartup();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    EXPECT_EQ(server.hits("/ads.xml"), 1);
    EXPECT_EQ(countAds("initialise remote-banner"), 1u);
    // Only the banner switch of the loading panel; no new SDK set-up.
    for (size_t i = calls; i < ads.size(); ++i) EXPECT_EQ(ads[i].rfind("initialise", 0), std::string::npos) << ads[i];
    // The initialised event does not come again, so the scene leaves by a watchdog.
    EXPECT_GE(left - before, NativeAdScene::kWatchdogSeconds);
}

TEST_F(StartupFlow, OfflineTheMainMenuComesInTheFirstFrameWithoutADownload) {
    server.route("/ads.xml", {200, remoteConfiguration()});
    // Overrides the online state pinned by the fixture and must come before the scene is loaded.
    // The route above would answer, so zero hits mean that no request was made, not that one
    // failed.
    engine.network().pin(false);
    engine.loadSceneNow(0);
    engine.frame();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    EXPECT_EQ(server.hits("/ads.xml"), 0);
    EXPECT_TRUE(OrvantaAds::HaltEverything);
    // An empty field shows that the packaged copy was not read in place of the download either.
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "");
    EXPECT_TRUE(ads.empty() || countAds("initialise demo-banner") == 0);
}

TEST_F(StartupFlow, TheNewVersionDialogOpensTheStoreOnlyThroughItsButtons) {
    std::string doc = remoteConfiguration("2.5");
    // 24 is the length of the replaced text: 20 letters of the name plus the equals sign, two
    // quotes and the digit. If the default document stopped containing it, find would return npos
    // and replace would throw, so the test cannot quietly run without the dialog.
    doc.replace(doc.find("ShowNewVersionDialog=\"0\""), 24, "ShowNewVersionDialog=\"1\"");
    server.route("/ads.xml", {200, doc});
    engine.loadSceneNow(0);
    HeadlessFrameDriver driver;
    // Fetched before the frames run, since the loop polls this pointer. It belongs to the start-up
    // scene and is not used after the final loop, which lets that scene leave.
    GameObject* dialog = engine.findAny("DownloadNewGameDialog");
    ASSERT_NE(dialog, nullptr);
    // Gives the download and parsing up to 600 frames; the assertion after it tells a dialog that
    // appeared from a loop that ran out.
    for (int i = 0; i < 600 && !dialog->activeInHierarchy(); ++i) driver.frame(engine);
    ASSERT_TRUE(dialog->activeInHierarchy());
    EXPECT_FALSE(engine.findAny("Loading_Panel_NativeAd")->activeInHierarchy());
    EXPECT_FALSE(engine.findAny("Loading_Panel/Spinner")->activeInHierarchy());
    // Calls the panel's method directly instead of clicking. The address expected next comes from
    // PackageB, and the dialog must give way to the native ad panel within the call, as no frame
    // runs in between.
    engine.findAny("Loading_Panel")->get<ShowLoadingPanel>()->OpenNewGameStoreLink();
    EXPECT_TRUE(logged("open-url market://details?id=com.example.game"));
    EXPECT_FALSE(dialog->activeInHierarchy());
    EXPECT_TRUE(engine.findAny("Loading_Panel_NativeAd")->activeInHierarchy());
    while (engine.sceneName() == "Startup" && engine.time().time < 60) driver.frame(engine);
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    // Counted over the whole run, so the pause for the dialog must not lead to a second SDK start.
    EXPECT_EQ(countAds("initialise remote-banner"), 1u);
}

struct WaitCase {
    // No value stands for a missing attribute and an empty string for one that is present but
    // blank; both give six seconds.
    std::optional<std::string> text;
    double seconds;
};

TEST(LoadingWait, IsAPlainDecimalNumberOrSixSeconds) {
    // Zero is a valid wait and is not replaced by the default. Surrounding spaces, a plus sign and
    // an exponent are accepted, so "1e1" gives 10. Trailing text as in "2.5s", negative numbers,
    // infinities, NaN and the overflowing "1e999" all give six.
    const std::vector<WaitCase> cases = {
        {"2.5", 2.5}, {"0", 0}, {" 3 ", 3}, {"+1.5", 1.5}, {"1e1", 10}, {std::nullopt, 6}, {"", 6}, {"soon", 6},
        {"2,5", 6},   {"2.5s", 6}, {"-1", 6}, {"inf", 6},  {"nan", 6},  {"1e999", 6}};
    for (const WaitCase& c : cases) EXPECT_DOUBLE_EQ(NativeAdScene::LoadingWaitSeconds(c.text), c.seconds) << c.text.value_or("(none)");
    // A decimal comma locale changes nothing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        // Under this locale a function such as strtod would stop at the point and read "2.5" as 2,
        // and would take "2,5" as two and a half. These checks run only where the locale is
        // installed, because setlocale otherwise returns null.
        EXPECT_DOUBLE_EQ(NativeAdScene::LoadingWaitSeconds("2.5"), 2.5);
        EXPECT_DOUBLE_EQ(NativeAdScene::LoadingWaitSeconds("2,5"), 6);
        // The locale belongs to the whole process, so it must be put back before other tests run.
        // The EXPECT checks above do not return early, so a mismatch still reaches this line.
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST(StoreAddress, IsTheEntrysFileNameWithoutItsExtension) {
    EXPECT_EQ(ShowLoadingPanel::storeAddressOf("https://icons.example/com.example.game.png"),
              "market://details?id=com.example.game");
    // A bare id has neither a path nor an image extension. Its last dot is part of the id, so
    // cutting there regardless would wrongly give com.example.
    EXPECT_EQ(ShowLoadingPanel::storeAddressOf("com.example.game"), "market://details?id=com.example.game");
}

} // namespace
} // namespace sc::test
