/*
 * Checks the ad layer in three layers: the static AdPlacements functions, the AdsSdk object they
 * are handed, and the backend that object forwards to. In the fixture tests a recording backend
 * turns backend calls into strings in a shared list, and comparing the whole list checks order and
 * absence as well as presence. Identifiers and the banners' once-only guards live in statics that
 * outlast a test, so the fixture resets them at both ends and sets its own unit names. The later
 * tests build an Engine and step it by frames, because the initialised event arrives through the
 * frame loop.
 */
#include <gtest/gtest.h>

#include "tests/level/LevelTestSupport.h"
#include "platform/app/PlatformTypes.h"
#include "platform/sdk/LoggingAdsBackend.h"

namespace sc::test {
namespace {

using Calls = std::vector<std::string>;

class AdPlacementsTest : public ::testing::Test {
protected:
    // The reset comes before the assignments, so that the unit names set here are what the first
    // placement call picks up.
    AdPlacementsTest() : sdk(std::make_unique<RecordingAds>(calls)) {
        log.setEcho(false);
        resetSharedState();
        AdIDs::_bannerAdUnitId = "banner";
        AdIDs::_bannerAdUnit2Id = "banner2";
        AdIDs::_BigBannerAdUnitId = "big";
        AdIDs::_interstitialOnSelectionId = "inter-menu";
        AdIDs::_interstitialOnGpEndId = "inter-end";
        AdIDs::_interstitialOnExit = "inter-exit";
        AdIDs::_VideoOnRewardId = "video";
    }
    ~AdPlacementsTest() override { resetSharedState(); }

    Log log;
    // Declared before sdk on purpose: the backend inside sdk writes to this list, so the list must
    // be built first and destroyed last.
    Calls calls;
    AdsSdk sdk;
};

// The three init functions share one signature, which lets a plain function pointer stand for the
// banner under test; firstRequest is the single line that banner may record.
struct InitCase {
    const char* name;
    void (*init)(AdsSdk&, const std::string&, AdPosition);
    const char* firstRequest;
};

class BannerInitGuard : public AdPlacementsTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(BannerInitGuard, RequestsOnceAndIgnoresLaterCallsWithOtherUnitsOrPlaces) {
    const InitCase& c = GetParam();
    c.init(sdk, "banner", AdPosition::TopLeft);
    // A different unit and corner must not get through. If the guard compared arguments instead of
    // just remembering that a request was made, this call would add a second line.
    c.init(sdk, "banner2", AdPosition::BottomRight);
    c.init(sdk, "banner", AdPosition::TopLeft);
    EXPECT_EQ(calls, Calls{c.firstRequest});
}

INSTANTIATE_TEST_SUITE_P(
    EachBanner, BannerInitGuard,
    ::testing::Values(InitCase{"first", AdPlacements::initBanner, "request-banner banner top-left 320x50"},
                      InitCase{"second", AdPlacements::initBanner2, "request-banner banner top-left 320x50"},
                      // The big banner always asks for its own unit, as a medium rectangle.
                      InitCase{"big", AdPlacements::initBigBanner, "request-banner big top-left 300x250"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdPlacementsTest, EachBannerHasItsOwnGuard) {
    AdPlacements::initBanner(sdk, "banner", AdPosition::TopLeft);
    AdPlacements::initBanner2(sdk, "banner2", AdPosition::TopRight);
    // The unit argument is ignored here, while the position is used: the recorded line has "big"
    // from AdIDs together with "centred".
    AdPlacements::initBigBanner(sdk, "whatever", AdPosition::Centred);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the commas in the list.
    EXPECT_EQ(calls, (Calls{"request-banner banner top-left 320x50", "request-banner banner2 top-right 320x50",
                            "request-banner big centred 300x250"}));
    EXPECT_TRUE(AdPlacements::bannerInit && AdPlacements::banner2Init && AdPlacements::BigbannerInit);
}

// A request that throws (the start-up scene catches it) still counts as made.
TEST_F(AdPlacementsTest, AFailedBannerRequestIsNotRetried) {
    struct Failing : RecordingAds {
        using RecordingAds::RecordingAds;
        // Throws before anything is recorded, so the list stays empty after the failed attempt.
        void requestBanner(const std::string&, AdPosition, AdSize) override { throw std::runtime_error("no fill"); }
    };
    sdk.setBackend(std::make_unique<Failing>(calls));
    EXPECT_THROW(AdPlacements::initBigBanner(sdk, "", AdPosition::TopLeft), std::runtime_error);
    // The guard belongs to AdPlacements and not to the backend, so swapping in a working backend
    // does not reopen it. Had the guard been left unset by the exception, the next call would
    // record "request-banner big top-left 300x250".
    sdk.setBackend(std::make_unique<RecordingAds>(calls));
    AdPlacements::initBigBanner(sdk, "", AdPosition::TopLeft);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AdPlacementsTest, BannerOperationsActOnTheirOwnUnits) {
    struct Op {
        void (*call)(AdsSdk&);
        const char* expected;
    };
    // No banner is requested first: the operations pass their unit on whether or not an init call
    // was made. The dash in the last entry stands where a unit would be, as opening the app has
    // none.
    const Op ops[] = {
        {AdPlacements::showBanner, "show-banner banner"},     {AdPlacements::hideBanner, "hide-banner banner"},
        {AdPlacements::showBanner2, "show-banner banner2"},   {AdPlacements::hideBanner2, "hide-banner banner2"},
        {AdPlacements::showBigBanner, "show-banner big"},     {AdPlacements::hideBigBanner, "hide-banner big"},
        {AdPlacements::destroyBanner, "destroy-banner banner"}, {AdPlacements::destroyBigBanner, "destroy-banner big"},
        {AdPlacements::reportApplicationOpen, "report-app-open -"},
    };
    for (const Op& op : ops) {
        // Emptied for each operation, so that the comparison also catches an operation that makes
        // an extra call.
        calls.clear();
        op.call(sdk);
        EXPECT_EQ(calls, Calls{op.expected});
    }
}

TEST_F(AdPlacementsTest, IdentifiersAreTakenFromAdIDsOnFirstUseOnly) {
    AdPlacements::showBanner(sdk);
    // The first showBanner has already copied the identifiers, so this change comes too late. The
    // copy takes in the other units too, which is why the interstitial id below is filled although
    // just a banner was used.
    AdIDs::_bannerAdUnitId = "changed later";
    AdPlacements::showBanner(sdk);
    EXPECT_EQ(calls, (Calls{"show-banner banner", "show-banner banner"}));
    EXPECT_EQ(AdPlacements::_interstitialOnGpEndId, "inter-end");
    EXPECT_EQ(AdPlacements::_interstitialOnStartId, "");
}

TEST_F(AdPlacementsTest, ShowingAnInterstitialLoadsTheNextOneOfTheSameUnit) {
    // The order matters: the loaded ad is shown first, and then the same unit is asked for again
    // so that the next show has something to present.
    AdPlacements::showAd(sdk, "inter-end");
    EXPECT_EQ(calls, (Calls{"show-interstitial inter-end", "request-interstitial inter-end"}));
}

TEST_F(AdPlacementsTest, RewardedVideoRefusesOnlyTheRefusedUnit) {
    AdPlacements::showRewardVideo(sdk, "");
    EXPECT_TRUE(calls.empty()) << "the empty unit is the refused one by default";
    // Differs from showRewardVideo above by more than its spelling: this one has no refusal check,
    // so the empty unit reaches the backend and is recorded as "-".
    AdPlacements::ShowRewardedVideo(sdk, "");
    AdPlacements::showRewardVideo(sdk, "video");
    // The four calls with "video" together record one show and one request. Some of these entry
    // points therefore reach the backend with nothing, and a change that makes them all ask would
    // fail here.
    AdPlacements::loadRewardedVideo(sdk, "video");
    AdPlacements::initializeRewardVideo(sdk, "video");
    AdPlacements::requestRewardVideo(sdk, "video");
    EXPECT_EQ(calls, (Calls{"show-rewarded -", "show-rewarded video", "request-rewarded video"}));
}

TEST_F(AdPlacementsTest, AdPositionNamesTheLocationOfAPlacement) {
    struct Case {
        const char* id;
        const char* location;
    };
    // Interstitial units map to a location number in text form. The rewarded unit is a known id
    // but has no location, so it falls to "0" and is logged just like "nonsense".
    const Case cases[] = {
        {"", "1"},           // the start interstitial's id is empty, so the empty id lands there
        {"inter-menu", "2"}, {"inter-end", "3"}, {"inter-exit", "5"},
        {"5", "5"},          // the exit location's own name
        {"video", "0"},      {"nonsense", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(AdPlacements::getAdPosition(c.id, log), c.location) << c.id;
    EXPECT_TRUE(log.contains("Unknown location for Ad ID: nonsense"));
    EXPECT_TRUE(log.contains("Unknown location for Ad ID: video"));
    EXPECT_FALSE(log.contains("Unknown location for Ad ID: inter-end"));
    EXPECT_TRUE(calls.empty()) << "asking for a location tells the SDK nothing";
}

TEST_F(AdPlacementsTest, TheLoggingBackendWritesOneLinePerCall) {
    LoggingAdsBackend b(log);
    bool ready = false;
    // No frame is run in this test, so the callback has to come from the backend calls themselves
    // for ready to be true at the end.
    b.initialise({}, [&] { ready = true; });
    b.registerBanners({"a", "b"});
    b.registerInterstitials({});
    b.registerRewarded({"v"});
    b.requestBanner("unit-1", AdPosition::BottomCentre, AdSize::banner());
    b.requestBanner("", AdPosition::TopRight, AdSize::mediumRectangle());
    b.showBanner("unit-1");
    b.hideBanner("");
    b.destroyBanner("unit-1");
    b.requestInterstitial("i");
    b.showInterstitial("");
    b.requestRewardedVideo("v");
    b.showRewardedVideo("v");
    b.reportApplicationOpen();
    EXPECT_TRUE(ready);
    // The complete log is compared. Register calls leave out their units, so two units and none
    // look alike, and an empty unit is written as "-" to keep the columns readable.
    EXPECT_EQ(log.lines(), (Calls{"ads: initialise", "ads: register-banners", "ads: register-interstitials",
                                  "ads: register-rewarded", "ads: request-banner unit-1 bottom-centre 320x50",
                                  "ads: request-banner - top-right 300x250", "ads: show-banner unit-1",
                                  "ads: hide-banner -", "ads: destroy-banner unit-1", "ads: request-interstitial i",
                                  "ads: show-interstitial -", "ads: request-rewarded v", "ads: show-rewarded v",
                                  "ads: report-app-open"}));
}

TEST(AdPositionNames, AreTheSevenPlacesInTheSdksOrder) {
    const char* names[] = {"top-left", "top-centre", "top-right", "centred", "bottom-left", "bottom-centre", "bottom-right"};
    // The cast relies on the enumerators running from 0 to 6 without gaps; inserting a place in
    // the middle shifts the names after it.
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(adPositionName(static_cast<AdPosition>(i)), names[i]);
}

// The initialised event comes once, in the frame after the backend is ready, to whoever
// subscribed by then and is still there.
TEST(AdsSdkEvents, InitialisedComesOnceToTheListenersOfThatMoment) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    Calls calls;
    AdsSdk& sdk = AdsSdk::install(engine, std::make_unique<RecordingAds>(calls));
    EXPECT_EQ(&AdsSdk::of(engine), &sdk);
    int early = 0, gone = 0, late = 0;
    LifeToken alive = makeLifeToken();
    {
        // The token ends with this block, before the event is sent, and the subscription ends with
        // it: gone must stay 0.
        LifeToken shortLived = makeLifeToken();
        sdk.whenInitialised(shortLived, [&] { ++gone; });
    }
    sdk.initialise({"banner", false});
    // Subscribing after initialise but before the next frame is still in time, because the event
    // waits for that frame.
    sdk.whenInitialised(alive, [&] { ++early; });
    EXPECT_FALSE(sdk.initialised());
    EXPECT_EQ(early, 0) << "not inside the initialise call";
    engine.frame();
    EXPECT_TRUE(sdk.initialised());
    // The event has passed and is not replayed for newcomers. The two further frames show both
    // that late stays 0 and that early is not called again.
    sdk.whenInitialised(alive, [&] { ++late; });
    engine.frame();
    engine.frame();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(calls, Calls{"initialise banner"});
}

TEST(AdsSdkEvents, AnEngineWithoutOneGetsTheLoggingBackend) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    // Drops identifiers that an earlier test may have left cached, since the expected line below
    // has no unit name in it.
    AdPlacements::reset();
    AdPlacements::hideBanner(AdsSdk::of(engine));
    EXPECT_TRUE(log.contains("ads: hide-banner -"));
    AdPlacements::reset();
}

} // namespace
} // namespace sc::test
