/*
 * Describes the ad classes to the type registry, so that their fields can be read and set, and
 * their methods run, by name. Data takes two routes: statics of plain classes go through the
 * sharedAs overloads under a full "Owner.field" name, while behaviour types are built up with
 * chains of field, shared and op calls. registerAdsTypes is the one way in and runs the helpers
 * above it. Nothing is copied out except starting values: the registered functions work on the
 * variables themselves, through pointers kept in their captures.
 */
#include "ads/AdsTypes.h"

#include "ads/GameStartScript.h"
#include "ads/MiniADdIcon2_script.h"
#include "ads/MiniADdIcon3_script.h"
#include "ads/MiniADdIcon4_script.h"
#include "ads/MiniADdIcon5_script.h"
#include "ads/MiniADdIcon_script.h"
#include "ads/ScreenFader.h"
#include "ads/SlideShow.h"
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
    // The starting value is copied when this line runs, not when the program starts, so the last
    // function puts back whatever the variable held at registration. Register before anything
    // changes these variables. The pointer is kept too, so it must point at something that lives
    // as long as the registry, as a static does.
    types.addShared({name, [variable] { return Tr::read(*variable, -1); },
                     [variable](const nlohmann::json& j) { Tr::load(*variable, j, LoadContext{}); },
                     [variable, initial = *variable] { *variable = initial; }});
}

// A constant of the maker's SDK: read only.
template <class V>
void sharedAs(TypeRegistry& types, const std::string& name, const V* variable) {
    using Tr = FieldTraits<V>;
    // Both templates fit a pointer to const, and this one is chosen as the more specialised. A
    // write is accepted and dropped without an error, and there is nothing to put back since the
    // value cannot change.
    types.addShared({name, [variable] { return Tr::read(*variable, -1); }, [](const nlohmann::json&) {}, [] {}});
}

// A switch of the ad record: its text, or nothing before the configuration gave it one.
void sharedAs(TypeRegistry& types, const std::string& name, std::optional<std::string>* variable) {
    // An ordinary function wins over the templates on an equal match, so every optional string
    // field comes here. A field without a value reads as an empty ScriptValue, which keeps "not
    // set" apart from a text that happens to be empty.
    types.addShared({name, [variable]() -> ScriptValue { return *variable ? ScriptValue(**variable) : ScriptValue(); },
                     [variable](const nlohmann::json& j) {
                         // Null has to be tested first: get<std::string>() throws on anything but
                         // a string, null included. With the test, a field can be returned to "not
                         // set".
                         if (j.is_null()) *variable = std::nullopt;
                         else *variable = j.get<std::string>();
                     },
                     [variable, initial = *variable] { *variable = initial; }});
}

// These classes are not behaviours, so no type is registered for them, only their separate
// statics.
void registerAdRecord(TypeRegistry& types) {
    using A = AdIDs;
// #f turns the member's name into text, so SC_AD_FIELD(AppName) becomes sharedAs(types,
// "AdIDs.AppName", &A::AppName), and renaming a member renames it for scripts and data as well.
// The member's own type picks the overload. It must be static: the address of any other member is
// a pointer to member, which no overload takes.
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
    // Name and member are written out separately here, so they have to be kept in step by hand.
    sharedAs(types, "UtilsZelSdk.isDebugOn", &UtilsZelSdk::isDebugOn);
    sharedAs(types, "UtilsZelSdk.appRateKey", &UtilsZelSdk::appRateKey);
}

// One icon slot class: the shared fields are its own.
template <class S>
void registerSlot(TypeRegistry& types, const std::string& name) {
    // The word template is needed because the type of the chain depends on S. S has to offer all
    // eight statics, or the instantiation does not compile.
    types.type<S>(name)
        .template inherits<MiniAdIconSlot>()
        .shared("url", &S::url)
        .shared("miniicon_url", &S::miniicon_url)
        .shared("tempaddpackage", &S::tempaddpackage)
        .shared("checkurl", &S::checkurl)
        .shared("miconok", &S::miconok)
        .shared("icon1ok", &S::icon1ok)
        .shared("icon2ok", &S::icon2ok)
        .shared("checkall", &S::checkall);
}

void registerIcons(TypeRegistry& types) {
    using M = MiniAdIconSlot;
    // What the five slots have in common is listed once here and reaches them through inherits;
    // the base is registered before them.
    types.type<M>("MiniAdIconSlot")
        .field("quadmesh", &M::quadmesh)
        .field("tempaddsprite", &M::tempaddsprite)
        .field("dontshow", &M::dontshow)
        .field("tempurl", &M::tempurl)
        .field("checkshowadd", &M::checkshowadd)
        .field("startpos", &M::startpos)
        .field("currentpos", &M::currentpos)
        .field("checkcount", &M::checkcount)
        .op("OnMiniaddicon", &M::OnMiniaddicon)
        .op("setback", &M::setback)
        .op("setforth", &M::setforth)
        .op("onmove", &M::onmove)
        .op("setoriginalpos", &M::setoriginalpos);
    registerSlot<MiniADdIcon_script>(types, "MiniADdIcon_script");
    registerSlot<MiniADdIcon2_script>(types, "MiniADdIcon2_script");
    registerSlot<MiniADdIcon3_script>(types, "MiniADdIcon3_script");
    registerSlot<MiniADdIcon4_script>(types, "MiniADdIcon4_script");
    registerSlot<MiniADdIcon5_script>(types, "MiniADdIcon5_script");

    using F = ScreenFader;
    types.type<F>("ScreenFader")
        .field("fadeSpeed", &F::fadeSpeed)
        .field("sr", &F::sr)
        .field("FadeImg", &F::FadeImg)
        .field("DoFade", &F::DoFade)
        .field("UnDoFade", &F::UnDoFade)
        .op("FadeToBlack", &F::FadeToBlack)
        .op("FadeToClear", &F::FadeToClear);
    using W = SlideShow;
    types.type<W>("SlideShow")
        .field("miniAd", &W::miniAd)
        .field("changeTime", &W::changeTime)
        .field("currentSlide", &W::currentSlide)
        .field("timeSinceLastSlide", &W::timeSinceLastSlide)
        .field("MiniAdPanel", &W::MiniAdPanel)
        .op("HideMiniAd", &W::HideMiniAd);
}

} // namespace

// Call it before the ad configuration is filled in: a later call would take the configured values
// as the starting ones.
void registerAdsTypes(TypeRegistry& types) {
    registerAdRecord(types);
    registerIcons(types);
    using G = GameStartScript;
    // Here url belongs to each instance, whereas the icon slots share theirs across a class.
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
    // adsAlreadyShown is shared by all panels here, but is a field of each instance in
    // NativeAdScene, so setting one leaves the other as it was.
    types.type<S>("ShowLoadingPanel")
        .field("DownloadNewGameDialog", &S::DownloadNewGameDialog)
        .field("Loading_Panel_NativeAd", &S::Loading_Panel_NativeAd)
        .field("Spinner", &S::Spinner)
        .field("time", &S::time)
        .shared("adsAlreadyShown", &S::adsAlreadyShown)
        .op("OpenNewGameStoreLink", &S::OpenNewGameStoreLink)
        .op("CanceledNewGameStoreLink", &S::CanceledNewGameStoreLink);
    // The last two types offer only a method to call by name and expose no fields.
    types.type<RateUs>("RateUs").op("FeedBack", &RateUs::FeedBack);
    types.type<SHow_Rvdo>("SHow_Rvdo").op("Show_video", &SHow_Rvdo::Show_video);
}

} // namespace sc
