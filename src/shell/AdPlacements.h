#pragma once
#include <string>

#include "platform/sdk/AdsBackend.h"

namespace sc {

class AdsSdk;
class Log;

// The game's ad placements: one static operation per action, over the advertising SDK. Callers
// never talk to the SDK themselves. The ad-unit identifiers are copied from AdIDs the first time
// AdPlacements is used (any operation, or ensureLoaded()); later changes to AdIDs are not seen,
// so the ad configuration must have been read before the first placement.
struct AdPlacements {
    // Set once the first banner, second banner and big banner have been requested; they make
    // each banner request happen at most once per process.
    static inline bool bannerInit = false;
    static inline bool banner2Init = false;
    static inline bool BigbannerInit = false;

    static inline std::string _bannerAdUnitId;     // first banner, 320 × 50
    static inline std::string _bannerAdUnitId2;    // second banner, 320 × 50
    static inline std::string _BigBannerAdUnitId;  // big banner, 300 × 250
    static inline std::string _interstitialOnStartId;
    static inline std::string _interstitialOnSelectionId;
    static inline std::string _interstitialOnGpEndId;
    static inline std::string _interstitialOnExit;
    static inline std::string _interstitialOnPause;
    static inline std::string _VideoOnRewardId;
    static inline std::string _NativeAdID;
    // The rewarded-video unit that showRewardVideo refuses.
    static inline std::string _HeyZappVideoRewardId;
    static inline std::string _interstitialOnExtra1, _interstitialOnExtra2, _interstitialOnExtra3, _interstitialOnExtra4;
    static inline std::string _interstitialOnDefault;

    // Location names, used only by getAdPosition.
    static inline const std::string _locDefault = "0", _locMainMenuScene = "1", _locSelectionScene = "2",
                                    _locGameOver = "3", _locGamePause = "4", _locGameExit = "5", _locExtra1 = "6",
                                    _locExtra2 = "7", _locExtra3 = "8", _locExtra4 = "9";

    // Copies the identifiers from AdIDs, the first time only.
    static void ensureLoaded();
    // Back to the start of a run: flags down, identifiers to be copied again (tests).
    static void reset();

    // Requests a banner (shown once loaded) the first time only; later calls do nothing.
    static void initBanner(AdsSdk& sdk, const std::string& id, AdPosition position);
    static void initBanner2(AdsSdk& sdk, const std::string& id, AdPosition position);
    // Always the big banner's own unit, whatever `id` says.
    static void initBigBanner(AdsSdk& sdk, const std::string& id, AdPosition position);

    static void showBanner(AdsSdk& sdk);
    static void hideBanner(AdsSdk& sdk);
    static void showBanner2(AdsSdk& sdk);
    static void hideBanner2(AdsSdk& sdk);
    static void showBigBanner(AdsSdk& sdk);
    static void hideBigBanner(AdsSdk& sdk);
    static void destroyBanner(AdsSdk& sdk);
    static void destroyBigBanner(AdsSdk& sdk);

    static void loadAd(AdsSdk& sdk, const std::string& id);
    // Shows the interstitial, then loads the next one of the same unit.
    static void showAd(AdsSdk& sdk, const std::string& id);

    static void loadRewardedVideo(AdsSdk& sdk, const std::string& id);
    static void ShowRewardedVideo(AdsSdk& sdk, const std::string& id);
    // As ShowRewardedVideo, except that _HeyZappVideoRewardId is refused.
    static void showRewardVideo(AdsSdk& sdk, const std::string& id);
    static void initializeRewardVideo(AdsSdk&, const std::string&) {}
    static void requestRewardVideo(AdsSdk&, const std::string&) {}

    // The location name of a placement; logs an unknown id and gives _locDefault.
    static std::string getAdPosition(const std::string& id, Log& log);

    static void reportApplicationOpen(AdsSdk& sdk);

    static void setBannerKeywords(const std::string&) {}
    static void destroyAd(const std::string&) {}
    static void showLogs(bool) {}

private:
    static inline bool loaded_ = false;
};

} // namespace sc
