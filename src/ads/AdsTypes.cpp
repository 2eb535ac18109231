#include "ads/AdsTypes.h"

#include "ads/GameStartScript.h"
#include "ads/NativeAdScene.h"
#include "ads/ShowLoadingPanel.h"
#include "ads/OrvantaAds.h"
#include "ads/UtilsZelSdk.h"
#include "ads/RateUs.h"
#include "ads/SHow_Rvdo.h"
#include "platform/core/TypeRegistry.h"
#include "shell/AdIDs.h"

namespace sc {

namespace {

// A shared field of a class that is not a behaviour, by "Owner.field".
template <class V>
void sharedAs(TypeRegistry& types, const std::string& name, V* variable) {
    using Tr = FieldTraits<V>;
    types.addShared({name, [variable] { return Tr::read(*variable, -1); },
                     [variable](const nlohmann::json& j) { Tr::load(*variable, j, LoadContext{}); },
                     [variable, initial = *variable] { *variable = initial; }});
}

// A constant of the maker's SDK: read only.
template <class V>
void sharedAs(TypeRegistry& types, const std::string& name, const V* variable) {
    using Tr = FieldTraits<V>;
    types.addShared({name, [variable] { return Tr::read(*variable, -1); }, [](const nlohmann::json&) {}, [] {}});
}

// A switch of the ad record: its text, or nothing before the configuration gave it one.
void sharedAs(TypeRegistry& types, const std::string& name, std::optional<std::string>* variable) {
    types.addShared({name, [variable]() -> ScriptValue { return *variable ? ScriptValue(**variable) : ScriptValue(); },
                     [variable](const nlohmann::json& j) {
                         if (j.is_null()) *variable = std::nullopt;
                         else *variable = j.get<std::string>();
                     },
                     [variable, initial = *variable] { *variable = initial; }});
}

void registerAdRecord(TypeRegistry& types) {
    using A = AdIDs;
#define SC_AD_FIELD(f) sharedAs(types, "AdIDs." #f, &A::f)
    SC_AD_FIELD(AdmobBannerID); SC_AD_FIELD(AdmobInterID); SC_AD_FIELD(LeadboltAppTrackerID); SC_AD_FIELD(HeyZapPublisherKey);
    SC_AD_FIELD(FlurryID); SC_AD_FIELD(PackageName); SC_AD_FIELD(GoogleAnalyticsID); SC_AD_FIELD(AppName);
    SC_AD_FIELD(AppBundleID); SC_AD_FIELD(TesslAdID); SC_AD_FIELD(StartAppID); SC_AD_FIELD(Cipher_Passwords);
    SC_AD_FIELD(ShowNewVersionDialog); SC_AD_FIELD(ShowMiniAdIconOnGameStart); SC_AD_FIELD(LoadingWaitTimeOnGameStart);
    SC_AD_FIELD(ForceDownloadNewGameOnCancelButtonClick); SC_AD_FIELD(EnableDelayForbuttonsOnDialogs);
    SC_AD_FIELD(EnableDelayForLevelSelectionLoadingPanel); SC_AD_FIELD(ShowBigBannerOnGameStart);
    SC_AD_FIELD(ShowBigBannerOnMainMenu); SC_AD_FIELD(AdMobAppID); SC_AD_FIELD(_bannerAdUnitId); SC_AD_FIELD(_bannerAdUnit2Id);
    SC_AD_FIELD(_BigBannerAdUnitId); SC_AD_FIELD(_interstitialOnSelectionId); SC_AD_FIELD(_interstitialOnGpEndId);
    SC_AD_FIELD(_interstitialOnExit); SC_AD_FIELD(_VideoOnRewardId); SC_AD_FIELD(_NativeAdID);
#undef SC_AD_FIELD
    using O = OrvantaAds;
#define SC_SDK_FIELD(f) sharedAs(types, "OrvantaAds." #f, &O::f)
    SC_SDK_FIELD(dataObj); SC_SDK_FIELD(isDataRead); SC_SDK_FIELD(packageName); SC_SDK_FIELD(PackageA); SC_SDK_FIELD(PackageB);
    SC_SDK_FIELD(PackageC); SC_SDK_FIELD(PackageD); SC_SDK_FIELD(PackageE); SC_SDK_FIELD(xmlURL); SC_SDK_FIELD(HaltEverything);
    SC_SDK_FIELD(isBackFilledEnabled); SC_SDK_FIELD(CrossPromoPackages); SC_SDK_FIELD(Current_ScreenOrientation);
    SC_SDK_FIELD(orvantaAdsSdk_initialized); SC_SDK_FIELD(ZEL_SDK_Version);
    SC_SDK_FIELD(BannerTopLeftPosition); SC_SDK_FIELD(BannerTopRightPosition); SC_SDK_FIELD(BannerBottomLeftPosition);
    SC_SDK_FIELD(BannerBottomRightPosition); SC_SDK_FIELD(ScreenOrientation_Landscape); SC_SDK_FIELD(ScreenOrientation_Portrait);
#undef SC_SDK_FIELD
    sharedAs(types, "UtilsZelSdk.isDebugOn", &UtilsZelSdk::isDebugOn);
    sharedAs(types, "UtilsZelSdk.appRateKey", &UtilsZelSdk::appRateKey);
}

} // namespace

void registerAdsTypes(TypeRegistry& types) {
    registerAdRecord(types);
    using G = GameStartScript;
    types.type<G>("GameStartScript")
        .field("url", &G::url)
        .field("filePath", &G::filePath)
        .shared("BundleIdentifier", &G::BundleIdentifier)
        .shared("PrivacyPolicy", &G::PrivacyPolicy)
        .shared("MoreApps", &G::MoreApps)
        .shared("dataObj", &G::dataObj)
        .shared("xmlObj", &G::xmlObj)
        .shared("xmlURL", &G::xmlURL);
    // The handler reads as the address it asks for, or nothing before there is one.
    types.addShared({"GameStartScript.networkobj",
                     []() -> ScriptValue { return G::networkobj ? ScriptValue(G::networkobj->url) : ScriptValue(); },
                     [](const nlohmann::json&) {}, [] { G::networkobj.reset(); }});
    using N = NativeAdScene;
    types.type<N>("NativeAdScene")
        .field("adsAlreadyShown", &N::adsAlreadyShown)
        .field("_consentDialogLoaded", &N::_consentDialogLoaded)
        .field("MiniAdIcon1", &N::MiniAdIcon1)
        .field("AdSdkManagerObj", &N::AdSdkManagerObj)
        .field("time", &N::time)
        .shared("isPluginsLoaded", &N::isPluginsLoaded);
    using S = ShowLoadingPanel;
    types.type<S>("ShowLoadingPanel")
        .field("DownloadNewGameDialog", &S::DownloadNewGameDialog)
        .field("Loading_Panel_NativeAd", &S::Loading_Panel_NativeAd)
        .field("Spinner", &S::Spinner)
        .field("time", &S::time)
        .shared("adsAlreadyShown", &S::adsAlreadyShown)
        .op("OpenNewGameStoreLink", &S::OpenNewGameStoreLink)
        .op("CanceledNewGameStoreLink", &S::CanceledNewGameStoreLink);
    types.type<RateUs>("RateUs").op("FeedBack", &RateUs::FeedBack);
    types.type<SHow_Rvdo>("SHow_Rvdo").op("Show_video", &SHow_Rvdo::Show_video);
}

} // namespace sc
