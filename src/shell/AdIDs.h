#pragma once
#include <optional>
#include <string>

namespace sc {

// The advertising record: ad-unit identifiers and remote switches, filled by the start-up
// scene from the remote ad configuration and kept for the whole run. Until then the strings are
// empty and the switches have no value. The switches hold "1" for on.
struct AdIDs {
    static inline std::string AdmobBannerID;
    static inline std::string AdmobInterID;
    static inline std::string LeadboltAppTrackerID;
    static inline std::string HeyZapPublisherKey;
    static inline std::string FlurryID;
    static inline std::string PackageName;
    static inline std::string GoogleAnalyticsID;
    static inline std::string AppName;
    static inline std::string AppBundleID;
    static inline std::string TesslAdID;
    static inline std::string StartAppID;
    // The password of the packaged address file; a setting of the build, which the start-up
    // scene puts here before it reads that file.
    static inline std::string Cipher_Passwords;
    static inline std::optional<std::string> ShowNewVersionDialog;
    static inline std::optional<std::string> ShowMiniAdIconOnGameStart;
    static inline std::optional<std::string> LoadingWaitTimeOnGameStart;
    static inline std::optional<std::string> ForceDownloadNewGameOnCancelButtonClick;
    static inline std::optional<std::string> EnableDelayForbuttonsOnDialogs;
    static inline std::optional<std::string> EnableDelayForLevelSelectionLoadingPanel;
    static inline std::optional<std::string> ShowBigBannerOnGameStart;
    static inline std::optional<std::string> ShowBigBannerOnMainMenu;
    static inline std::string AdMobAppID;
    static inline std::string _bannerAdUnitId;
    static inline std::string _bannerAdUnit2Id;
    static inline std::string _BigBannerAdUnitId;
    static inline std::string _interstitialOnSelectionId;
    static inline std::string _interstitialOnGpEndId;
    static inline std::string _interstitialOnExit;
    static inline std::string _VideoOnRewardId;
    static inline std::string _NativeAdID;

    // Back to the start of a run (tests).
    static void reset() {
        AdmobBannerID = AdmobInterID = LeadboltAppTrackerID = HeyZapPublisherKey = FlurryID = PackageName = "";
        GoogleAnalyticsID = AppName = AppBundleID = TesslAdID = StartAppID = Cipher_Passwords = AdMobAppID = "";
        ShowNewVersionDialog = ShowMiniAdIconOnGameStart = LoadingWaitTimeOnGameStart = std::nullopt;
        ForceDownloadNewGameOnCancelButtonClick = EnableDelayForbuttonsOnDialogs = std::nullopt;
        EnableDelayForLevelSelectionLoadingPanel = ShowBigBannerOnGameStart = ShowBigBannerOnMainMenu = std::nullopt;
        _bannerAdUnitId = _bannerAdUnit2Id = _BigBannerAdUnitId = _interstitialOnSelectionId = "";
        _interstitialOnGpEndId = _interstitialOnExit = _VideoOnRewardId = _NativeAdID = "";
    }
};

} // namespace sc
