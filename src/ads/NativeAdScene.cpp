/*
 * Drives the start-up scene from two frame callbacks. onGui polls the connection and the AdIDs
 * values, and starts the SDK once they are present; the SDK's callback then requests the
 * placements and starts the timed wait. onUpdate counts a separate time limit, so a configuration
 * or SDK that never answers cannot hold the scene. Each way out goes through leave, which requests
 * the next scene at most once per object.
 */
#include "ads/NativeAdScene.h"

#include <charconv>
#include <cmath>

#include "ads/UtilsZelSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdsSdk.h"
#include "shell/AdIDs.h"
#include "shell/AdPlacements.h"

namespace sc {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One placement step: a failure is logged and the next step still runs.
template <class F> void guardedStep(Engine& engine, const char* what, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine.log().error(std::string("start-up ads: ") + what + " failed: " + e.what());
    }
}

} // namespace

// from_chars accepts neither leading spaces nor a plus sign, so both are stripped first, and the
// whole remainder must be consumed: " +7.5 " gives 7.5, while "7s" and an empty text give the
// default 6. It does accept "inf" and "nan", hence the isfinite test.
double NativeAdScene::LoadingWaitSeconds(const std::optional<std::string>& text) {
    if (!text) return kDefaultLoadingWait;
    const char* first = text->data();
    const char* last = first + text->size();
    while (first < last && isSpace(*first)) ++first;
    while (last > first && isSpace(last[-1])) --last;
    if (first < last && *first == '+') ++first;
    double seconds = 0;
    const auto [end, ec] = std::from_chars(first, last, seconds);
    if (ec != std::errc() || end != last || !std::isfinite(seconds) || seconds < 0) return kDefaultLoadingWait;
    return seconds;
}

void NativeAdScene::onCreate() { _consentDialogLoaded = false; }

void NativeAdScene::onStart() { sdk_ = &AdsSdk::of(engine()); }

void NativeAdScene::leave() {
    // A load someone else asked for in this frame (a play script's) goes first.
    if (leaving_ || engine().sceneLoadPending()) return;
    // onGui calls this again on each offline pass, and the flag keeps those calls from requesting
    // another load.
    leaving_ = true;
    engine().loadScene(engine().sceneIndex() + 1);
}

void NativeAdScene::onGui() {
    Engine& e = engine();
    if (e.sceneIndex() != 0) return;
    // Fetched here as well, so this method does not depend on onStart having run.
    if (!sdk_) sdk_ = &AdsSdk::of(e);
    if (!UtilsZelSdk::isInternetConnected(e)) {
        leave();
        return;
    }
    if (GameObject* icon = MiniAdIcon1.get(); icon && AdIDs::ShowMiniAdIconOnGameStart)
        icon->setActive(*AdIDs::ShowMiniAdIconOnGameStart == "1");
    // Nothing more until the configuration has been read; one without this switch never
    // starts the SDK.
    if (!AdIDs::ShowBigBannerOnGameStart) return;
    if (*AdIDs::ShowBigBannerOnGameStart != "1") AdPlacements::hideBigBanner(*sdk_);
    // adsAlreadyShown limits this to once per object; the static isPluginsLoaded inside
    // initialization limits it to once per run.
    if (!adsAlreadyShown && !AdIDs::_interstitialOnSelectionId.empty()) {
        initialization();
        adsAlreadyShown = true;
    }
}

void NativeAdScene::initialization() {
    if (!isPluginsLoaded) return;
    // True means the start has not happened yet; clearing it first makes any later call return at
    // once.
    isPluginsLoaded = false;
    AdsSdk& sdk = *sdk_;
    AdPlacements::ensureLoaded();
    AdsConfig config;
    config.adUnitId = AdPlacements::_bannerAdUnitId;
    if (!sdk.initialised()) sdk.initialise(config);
    sdk.registerBanners({AdPlacements::_bannerAdUnitId, AdPlacements::_bannerAdUnitId2, AdPlacements::_BigBannerAdUnitId});
    sdk.registerInterstitials(
        {AdPlacements::_interstitialOnGpEndId, AdPlacements::_interstitialOnExit, AdPlacements::_interstitialOnSelectionId});
    sdk.registerRewarded({AdPlacements::_VideoOnRewardId});
    sdk.whenInitialised(lifeToken(), [this] { sdkInitialised(); });
}

void NativeAdScene::sdkInitialised() {
    Engine& e = engine();
    AdsSdk& sdk = *sdk_;
    guardedStep(e, "the big banner", [&] {
        // If the big banner throws, the ordinary banner takes the same corner; if that throws too,
        // guardedStep logs it.
        try {
            AdPlacements::initBigBanner(sdk, AdPlacements::_BigBannerAdUnitId, AdPosition::TopLeft);
        } catch (const std::exception&) {
            AdPlacements::initBanner(sdk, AdPlacements::_bannerAdUnitId, AdPosition::TopLeft);
        }
    });
    guardedStep(e, "the second banner",
                [&] { AdPlacements::initBanner2(sdk, AdPlacements::_bannerAdUnitId2, AdPosition::TopRight); });
    guardedStep(e, "the end-of-play interstitial", [&] { AdPlacements::loadAd(sdk, AdPlacements::_interstitialOnGpEndId); });
    guardedStep(e, "the exit interstitial", [&] { AdPlacements::loadAd(sdk, AdPlacements::_interstitialOnExit); });
    guardedStep(e, "the menus' interstitial", [&] { AdPlacements::loadAd(sdk, AdPlacements::_interstitialOnSelectionId); });
    guardedStep(e, "the rewarded video", [&] { AdPlacements::loadRewardedVideo(sdk, AdPlacements::_VideoOnRewardId); });
    // Reached even when steps above threw a std::exception, so a failed placement does not stop
    // the scene from moving on.
    startRoutine(delay17seconds());
}

// The length comes from the configuration, or is 6 s by default, whatever the name says. The big
// banner is hidden before the ordinary one is set up in the same corner.
Routine NativeAdScene::delay17seconds() {
    co_await waitSeconds(LoadingWaitSeconds(AdIDs::LoadingWaitTimeOnGameStart));
    AdPlacements::hideBigBanner(*sdk_);
    AdPlacements::initBanner(*sdk_, AdPlacements::_bannerAdUnitId, AdPosition::TopLeft);
    leave();
}

void NativeAdScene::onUpdate() {
    time += engine().time().deltaTime;
    if (time > kWatchdogSeconds && engine().sceneIndex() == 0 && !leaving_) {
        // Stops a wait still in progress, so it cannot change the banners after this exit. If
        // another load is pending, leave does nothing and the next update tries again.
        stopAllRoutines();
        leave();
    }
}

} // namespace sc
