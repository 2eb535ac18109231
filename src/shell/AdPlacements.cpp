/*
 * Forwards ad actions to the SDK, using static state shared by all callers. Every operation except
 * reset first calls ensureLoaded, so whichever runs first fixes the identifiers. Banner show, hide
 * and destroy calls use those stored identifiers, while interstitial and rewarded-video calls take
 * the unit from the caller.
 */
#include "shell/AdPlacements.h"

#include "platform/sdk/AdsSdk.h"
#include "platform/core/Log.h"
#include "shell/AdIDs.h"

namespace sc {

// Copies eight identifiers; the other members are left as they are.
void AdPlacements::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    _bannerAdUnitId = AdIDs::_bannerAdUnitId;
    _bannerAdUnitId2 = AdIDs::_bannerAdUnit2Id;
    _BigBannerAdUnitId = AdIDs::_BigBannerAdUnitId;
    _interstitialOnSelectionId = AdIDs::_interstitialOnSelectionId;
    _interstitialOnGpEndId = AdIDs::_interstitialOnGpEndId;
    _interstitialOnExit = AdIDs::_interstitialOnExit;
    _VideoOnRewardId = AdIDs::_VideoOnRewardId;
    _NativeAdID = AdIDs::_NativeAdID;
}

// AdIDs is not touched, so the next operation copies whatever it holds then.
void AdPlacements::reset() {
    bannerInit = banner2Init = BigbannerInit = false;
    loaded_ = false;
    _bannerAdUnitId = _bannerAdUnitId2 = _BigBannerAdUnitId = "";
    _interstitialOnStartId = _interstitialOnSelectionId = _interstitialOnGpEndId = _interstitialOnExit = "";
    _interstitialOnPause = _VideoOnRewardId = _NativeAdID = _HeyZappVideoRewardId = "";
    _interstitialOnExtra1 = _interstitialOnExtra2 = _interstitialOnExtra3 = _interstitialOnExtra4 = "";
    _interstitialOnDefault = "";
}

// The flag goes up before the request, so a request that fails is not tried again either.
void AdPlacements::initBanner(AdsSdk& sdk, const std::string& id, AdPosition position) {
    // The first call decides both unit and position. showBanner addresses the stored unit, so `id`
    // has to be that same unit for the two to act on one banner.
    ensureLoaded();
    if (bannerInit) return;
    bannerInit = true;
    sdk.requestBanner(id, position, AdSize::banner());
}

void AdPlacements::initBanner2(AdsSdk& sdk, const std::string& id, AdPosition position) {
    ensureLoaded();
    // A flag of its own keeps this request independent of the first banner's.
    if (banner2Init) return;
    banner2Init = true;
    sdk.requestBanner(id, position, AdSize::banner());
}

void AdPlacements::initBigBanner(AdsSdk& sdk, const std::string&, AdPosition position) {
    ensureLoaded();
    if (BigbannerInit) return;
    BigbannerInit = true;
    sdk.requestBanner(_BigBannerAdUnitId, position, AdSize::mediumRectangle());
}

void AdPlacements::showBanner(AdsSdk& sdk) {
    ensureLoaded();
    sdk.showBanner(_bannerAdUnitId);
}
void AdPlacements::hideBanner(AdsSdk& sdk) {
    ensureLoaded();
    sdk.hideBanner(_bannerAdUnitId);
}
void AdPlacements::showBanner2(AdsSdk& sdk) {
    ensureLoaded();
    sdk.showBanner(_bannerAdUnitId2);
}
void AdPlacements::hideBanner2(AdsSdk& sdk) {
    ensureLoaded();
    sdk.hideBanner(_bannerAdUnitId2);
}
void AdPlacements::showBigBanner(AdsSdk& sdk) {
    ensureLoaded();
    sdk.showBanner(_BigBannerAdUnitId);
}
void AdPlacements::hideBigBanner(AdsSdk& sdk) {
    ensureLoaded();
    sdk.hideBanner(_BigBannerAdUnitId);
}
// bannerInit stays up, so a later initBanner requests nothing until reset.
void AdPlacements::destroyBanner(AdsSdk& sdk) {
    ensureLoaded();
    sdk.destroyBanner(_bannerAdUnitId);
}
void AdPlacements::destroyBigBanner(AdsSdk& sdk) {
    ensureLoaded();
    sdk.destroyBanner(_BigBannerAdUnitId);
}

void AdPlacements::loadAd(AdsSdk& sdk, const std::string& id) {
    ensureLoaded();
    sdk.requestInterstitial(id);
}

void AdPlacements::showAd(AdsSdk& sdk, const std::string& id) {
    ensureLoaded();
    sdk.showInterstitial(id);
    // Requested after the show, so a following showAd has had its unit asked for in advance.
    loadAd(sdk, id);
}

void AdPlacements::loadRewardedVideo(AdsSdk& sdk, const std::string& id) {
    ensureLoaded();
    sdk.requestRewardedVideo(id);
}

void AdPlacements::ShowRewardedVideo(AdsSdk& sdk, const std::string& id) {
    ensureLoaded();
    sdk.showRewardedVideo(id);
}

void AdPlacements::showRewardVideo(AdsSdk& sdk, const std::string& id) {
    ensureLoaded();
    // Refused silently: neither the SDK nor a log hears of it.
    if (id == _HeyZappVideoRewardId) return;
    sdk.showRewardedVideo(id);
}

// Checks run in order and the first match wins: if selection and game end share one unit, the
// answer is "2", never "3".
std::string AdPlacements::getAdPosition(const std::string& id, Log& log) {
    ensureLoaded();
    if (id == _interstitialOnStartId) return _locMainMenuScene;
    if (id == _interstitialOnSelectionId) return _locSelectionScene;
    if (id == _interstitialOnGpEndId) return _locGameOver;
    // The exit placement also accepts its own location name, "5", in place of a unit.
    if (id == _interstitialOnExit || id == _locGameExit) return _locGameExit;
    if (id == _interstitialOnPause) return _locGamePause;
    log.write("Unknown location for Ad ID: " + id);
    return _locDefault;
}

void AdPlacements::reportApplicationOpen(AdsSdk& sdk) {
    // No identifier is needed here, yet this still counts as first use and fixes the copies.
    ensureLoaded();
    sdk.reportApplicationOpen();
}

} // namespace sc
