#pragma once
#include "platform/sdk/AdsBackend.h"

namespace sc {

class Log;

// Stands in for the advertising SDK: every call writes one platform log line and nothing is
// shown. The lines, with "-" for an empty unit:
//
//   ads: initialise                     ads: request-banner UNIT POSITION WIDTHxHEIGHT
//   ads: register-banners               ads: show-banner UNIT / hide-banner UNIT / destroy-banner UNIT
//   ads: register-interstitials         ads: request-interstitial UNIT / show-interstitial UNIT
//   ads: register-rewarded              ads: request-rewarded UNIT / show-rewarded UNIT
//   ads: report-app-open
//
// POSITION is "top-left", "top-centre", "top-right", "centred", "bottom-left", "bottom-centre" or
// "bottom-right". It reports itself initialised at once. The log must outlive it.
class LoggingAdsBackend : public AdsBackend {
public:
    explicit LoggingAdsBackend(Log& log) : log_(log) {}

    void initialise(const AdsConfig& config, std::function<void()> ready) override;
    void registerBanners(const std::vector<std::string>& units) override;
    void registerInterstitials(const std::vector<std::string>& units) override;
    void registerRewarded(const std::vector<std::string>& units) override;
    void requestBanner(const std::string& unit, AdPosition position, AdSize maxSize) override;
    void showBanner(const std::string& unit) override;
    void hideBanner(const std::string& unit) override;
    void destroyBanner(const std::string& unit) override;
    void requestInterstitial(const std::string& unit) override;
    void showInterstitial(const std::string& unit) override;
    void requestRewardedVideo(const std::string& unit) override;
    void showRewardedVideo(const std::string& unit) override;
    void reportApplicationOpen() override;

private:
    void line(const std::string& what);
    void line(const std::string& what, const std::string& unit);
    Log& log_;
};

} // namespace sc
