/*
 * Feeds configuration documents to OrvantaAds::init as strings and checks what lands in the static
 * fields of AdIDs and OrvantaAds, in the engine's settings and in the error log. Most cases start
 * from one complete element built by ids and then cut, replace or double a part of it. Because the
 * results are static, they outlast a test, so the fixture resets OrvantaAds before and after each
 * one. The last case takes the longer way, from enciphered files on disk through GameStartScript
 * to the address.
 */
#include <gtest/gtest.h>

#include "tests/level/LevelTestSupport.h"
#include <fstream>

#include "ads/GameStartScript.h"
#include "ads/OrvantaAds.h"
#include "ads/StringCipher.h"
#include "platform/sdk/DeviceServices.h"
#include "tests/support/TempDir.h"
#include "ads/UtilsZelSdk.h"

namespace sc::test {
namespace {

// Every attribute, the permuted ones given as they are stored.
std::string ids(const std::string& extra = "", const std::string& unit = "unit") {
    // The unit argument prefixes the ad unit values, so two elements in one document can be told
    // apart: "first" gives "first-banner" and "second" gives "second-banner". The extra text goes
    // in as further attributes before the closing slash.
    return "<IDs AdmobBanner=\"abcdefg\" AdmobInter=\"abcdef\" LeadboltAppTrackerID=\"lbcde\" HeyZapPublisherKey=\"hzkey1\" "
           "GoogleAnalyticsID=\"gaid01\" TesslAdID=\"abcd\" StartApp=\"s1t2a3r\" BackFillEnabled=\"true\" "
           "PackageA=\"a.png\" PackageB=\"https://x/com.example.game.png\" PackageC=\"c.png\" PackageD=\"d.png\" "
           "PackageE=\"e.png\" FlurryID=\"flurry\" ShowNewVersionDialog=\"0\" ShowMiniAdIconOnGameStart=\"1\" "
           "LoadingWaitTimeOnGameStart=\"2.5\" ForceDownloadNewGameOnCancelButtonClick=\"0\" "
           "EnableDelayForbuttonsOnDialogs=\"1\" EnableDelayForLevelSelectionLoadingPanel=\"1\" "
           "ShowBigBannerOnGameStart=\"1\" ShowBigBannerOnMainMenu=\"0\" AdMobAppID=\"app\" "
           "_bannerAdUnitId=\"" + unit + "-banner\" _bannerAdUnit2Id=\"" + unit + "-banner2\" _BigBannerAdUnitId=\"" + unit +
           "-big\" _interstitialOnSelectionId=\"" + unit + "-menus\" _interstitialOnGpEndId=\"" + unit +
           "-end\" _interstitialOnExit=\"" + unit + "-exit\" _VideoOnRewardId=\"" + unit + "-video\" _NativeAdID=\"" + unit +
           "-native\" xmlURL=\"https://x/config.xml\" " + extra + "/>";
}

class AdConfig : public GamePlayWorld {
protected:
    // The package name is assigned after the reset, the same order the packaged-copy test uses
    // when it starts over inside its loop.
    AdConfig() {
        OrvantaAds::reset();
        OrvantaAds::packageName = "com.stiltcar.game";
    }
    ~AdConfig() override { OrvantaAds::reset(); }
};

TEST_F(AdConfig, ADocumentWithEveryAttributeFillsTheRecord) {
    OrvantaAds::init(engine, "<Root>" + ids() + "</Root>");
    // The stored form keeps the first character and swaps the pairs after it: a, bc, de, fg
    // becomes a, cb, ed, gf. With six characters the last one has no partner and stays where it
    // is.
    EXPECT_EQ(AdIDs::AdmobBannerID, "acbedgf");
    EXPECT_EQ(AdIDs::AdmobInterID, "acbedf");
    // The stored value "abcd" has four characters, which is too short, so the field ends up empty
    // instead of holding a partly restored identifier.
    EXPECT_EQ(AdIDs::TesslAdID, "");
    EXPECT_EQ(AdIDs::StartAppID, "st1a2r3");
    EXPECT_TRUE(OrvantaAds::isBackFilledEnabled);
    // The five package attributes are joined in the order A to E with "*" between them;
    // getaddsurlpackage2 then gives the second, PackageB.
    EXPECT_EQ(OrvantaAds::CrossPromoPackages, "a.png*https://x/com.example.game.png*c.png*d.png*e.png");
    EXPECT_EQ(OrvantaAds::getaddsurlpackage2(), "https://x/com.example.game.png");
    EXPECT_EQ(OrvantaAds::xmlURL, "https://x/config.xml");
    EXPECT_EQ(AdIDs::LoadingWaitTimeOnGameStart, "2.5");
    EXPECT_EQ(AdIDs::_interstitialOnGpEndId, "unit-end");
    EXPECT_EQ(AdIDs::FlurryID, "flurry");
    // The setting holds the restored identifier, not the permuted "s1t2a3r" from the document.
    EXPECT_EQ(engine.settings().getString("StartAppID"), "st1a2r3");
    EXPECT_TRUE(OrvantaAds::orvantaAdsSdk_initialized);
    EXPECT_TRUE(OrvantaAds::isDataRead);
}

TEST_F(AdConfig, TheLastOfSeveralIdsElementsWins) {
    OrvantaAds::init(engine, "<Root>" + ids("", "first") + ids("", "second") + "</Root>");
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "second-banner");
    EXPECT_EQ(AdIDs::_NativeAdID, "second-native");
}

TEST_F(AdConfig, AMissingRequiredAttributeStopsThereAndLeavesTheSdkOff) {
    std::string doc = "<Root>" + ids() + "</Root>";
    const std::string gone = " _interstitialOnExit=\"unit-exit\"";
    // The leading space in the searched text goes too, so the element stays well formed. If ids
    // stopped producing this attribute, find would give npos and erase would throw, so the test
    // cannot pass by removing nothing.
    doc.erase(doc.find(gone), gone.size());
    OrvantaAds::init(engine, doc);
    // Attributes are read one after another and a failure does not roll back: values before the
    // gap stay, values after it are not reached, and the StartAppID setting is not written.
    EXPECT_EQ(AdIDs::_BigBannerAdUnitId, "unit-big"); // read before it
    EXPECT_EQ(AdIDs::_VideoOnRewardId, "");          // after it
    EXPECT_FALSE(OrvantaAds::orvantaAdsSdk_initialized);
    EXPECT_EQ(engine.settings().getString("StartAppID"), "");
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("no \"_interstitialOnExit\" attribute"), std::string::npos);
}

TEST_F(AdConfig, AMissingOptionalAttributeLeavesItsFieldAsItWas) {
    // A value that differs from the document's "2.5" and is set before init, so finding it
    // afterwards shows that the field was left alone.
    AdIDs::LoadingWaitTimeOnGameStart = "9";
    std::string doc = "<Root>" + ids() + "</Root>";
    const std::string gone = " LoadingWaitTimeOnGameStart=\"2.5\"";
    doc.erase(doc.find(gone), gone.size());
    OrvantaAds::init(engine, doc);
    EXPECT_EQ(AdIDs::LoadingWaitTimeOnGameStart, "9");
    EXPECT_TRUE(OrvantaAds::orvantaAdsSdk_initialized);
}

TEST_F(AdConfig, BackFillIsOnWhenTheTextHoldsAT) {
    for (auto [value, on] : std::vector<std::pair<std::string, bool>>{{"true", true}, {"t", true}, {"1", false}, {"", false}}) {
        // Without this reset the later rounds would test nothing, because init ignores a second
        // document once one has been read.
        OrvantaAds::reset();
        std::string doc = "<Root>" + ids() + "</Root>";
        // 22 is the length of BackFillEnabled="true": 15 letters, the equals sign and six
        // characters of quoted value.
        doc.replace(doc.find("BackFillEnabled=\"true\""), 22, "BackFillEnabled=\"" + value + "\"");
        OrvantaAds::init(engine, doc);
        EXPECT_EQ(OrvantaAds::isBackFilledEnabled, on) << value;
    }
}

TEST_F(AdConfig, NoDownloadOrABodyThatIsNotXmlReadsThePackagedCopy) {
    // The empty optional stands for a download that gave nothing; the other body arrived but has
    // unclosed tags, so it does not parse as XML.
    for (const std::optional<std::string>& body : {std::optional<std::string>(), std::optional<std::string>("<html><body>oops")}) {
        OrvantaAds::reset();
        // Clears the identifiers from the round before, so that the second round cannot pass on
        // values the first one left.
        AdIDs::reset();
        OrvantaAds::packageName = "com.stiltcar.game";
        OrvantaAds::init(engine, body);
        EXPECT_EQ(AdIDs::_bannerAdUnitId, "demo-banner");
        EXPECT_EQ(AdIDs::ShowBigBannerOnGameStart, "1");
        EXPECT_TRUE(OrvantaAds::orvantaAdsSdk_initialized);
    }
}

TEST_F(AdConfig, EntitiesOfADocumentTypeAreNotExpanded) {
    // The entity is used as the unit prefix, so expansion would turn the banner value into
    // "expanded-banner". The check looks for that word alone and does not fix what the value
    // becomes instead.
    const std::string doc = "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY big \"expanded\">]><Root>" +
                            ids("", "&big;") + "</Root>";
    OrvantaAds::init(engine, doc);
    EXPECT_EQ(AdIDs::_bannerAdUnitId.find("expanded"), std::string::npos) << AdIDs::_bannerAdUnitId;
}

TEST_F(AdConfig, AReadConfigurationIsNotReadAgain) {
    OrvantaAds::init(engine, "<Root>" + ids("", "first") + "</Root>");
    OrvantaAds::init(engine, "<Root>" + ids("", "second") + "</Root>");
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "first-banner");
}

TEST_F(AdConfig, OfflineNothingIsRead) {
    // Set before init and combined with no document: even the packaged copy, which a missing
    // download otherwise falls back to, is not read.
    OrvantaAds::HaltEverything = true;
    OrvantaAds::init(engine, std::nullopt);
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "");
    EXPECT_FALSE(OrvantaAds::orvantaAdsSdk_initialized);
}

TEST_F(AdConfig, PermutedIdentifiersArePairedBackAndShortOnesAreDropped) {
    // Five characters is the shortest input here that is restored: "abcde" becomes "acbed", while
    // "abcd" gives an empty result.
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"abcdefg", "acbedgf"}, {"abcdef", "acbedf"}, {"abcd", ""}, {"", ""}, {"abcde", "acbed"}})
        EXPECT_EQ(OrvantaAds::decryptID(engine, in), out) << in;
}

TEST_F(AdConfig, TheAddressDocumentGivesItsLastAddress) {
    // A later element overwrites an earlier one, as with the full configuration. A missing
    // attribute or text that is not XML gives an empty string.
    EXPECT_EQ(OrvantaAds::temp_parsingxml(engine, "<A><IDs xmlURL=\"http://one/\"/><IDs xmlURL=\"http://two/\"/></A>"), "http://two/");
    EXPECT_EQ(OrvantaAds::temp_parsingxml(engine, "<A><IDs/></A>"), "");
    EXPECT_EQ(OrvantaAds::temp_parsingxml(engine, "not xml"), "");
}

TEST_F(AdConfig, TheRatingIsAStoredFlag) {
    EXPECT_FALSE(UtilsZelSdk::isRated(engine));
    UtilsZelSdk::setRating(engine);
    EXPECT_TRUE(UtilsZelSdk::isRated(engine));
    EXPECT_EQ(engine.settings().getInt("ZELAppRatedOrNot"), 1);
}

TEST_F(AdConfig, TheStartReadsTheAddressFromTheAddressFilesItCanDecipher) {
    TempDir streaming;
    const std::string password = "0123456789abcdef";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the script reads it.
    std::ofstream(streaming.path() / "com.example.game.xml") << StringCipher::Encrypt("<A><IDs xmlURL=\"https://good/\"/></A>", password);
    std::ofstream(streaming.path() / "com.example.game.xml.meta") << "not enciphered";
    std::ofstream(streaming.path() / "com.example.game.old.xml") << StringCipher::Encrypt("<A><IDs xmlURL=\"https://other/\"/></A>", "another password");
    std::ofstream(streaming.path() / "unrelated.xml") << "whatever";
    auto& device = DeviceServices::of(engine);
    device.build.applicationId = "com.example.game";
    device.build.streamingAssets = streaming.path().string();
    device.build.addressFilePassword = password;
    // This address is a static of GameStartScript, so it is cleared here and again at the end to
    // keep it out of other tests.
    GameStartScript::xmlURL.clear();
    engine.createObject("GameStart").add<GameStartScript>();
    engine.frame();
    EXPECT_EQ(GameStartScript::xmlURL, "https://good/");
    bool told = false;
    // Searches all the errors because the message about this file need not be the last one logged.
    for (const std::string& e : errors()) told = told || e.find("com.example.game.old.xml: cannot decipher it") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(engine.settings().getString("BundleIdentifier"), "com.example.game");
    GameStartScript::xmlURL.clear();
}

} // namespace
} // namespace sc::test
