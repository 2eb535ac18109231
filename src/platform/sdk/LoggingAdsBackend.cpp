/*
 * Writes advertising calls as text lines to the log it was given, and keeps no state of its own.
 * The public calls end in one of two helpers, which add the "ads: " prefix and, where there is
 * one, the unit.
 */
#include "platform/sdk/LoggingAdsBackend.h"

#include "platform/core/Log.h"

namespace sc {

void LoggingAdsBackend::line(const std::string& what) { log_.write("ads: " + what); }

// An empty unit still takes one word, so that the line splits the same way.
void LoggingAdsBackend::line(const std::string& what, const std::string& unit) {
    line(what + " " + (unit.empty() ? std::string("-") : unit));
}

// The callback runs inside this call, before it returns, so the caller must be ready for it by
// then. It may be empty: ScreenAdsBackend passes none, because it reports readiness later by
// itself.
void LoggingAdsBackend::initialise(const AdsConfig&, std::function<void()> ready) {
    line("initialise");
    if (ready) ready();
}

// The three register calls log only that they happened; the unit lists are left out of the line.
void LoggingAdsBackend::registerBanners(const std::vector<std::string>&) { line("register-banners"); }
void LoggingAdsBackend::registerInterstitials(const std::vector<std::string>&) { line("register-interstitials"); }
void LoggingAdsBackend::registerRewarded(const std::vector<std::string>&) { line("register-rewarded"); }

void LoggingAdsBackend::requestBanner(const std::string& unit, AdPosition position, AdSize maxSize) {
    // The unit stands in the middle of this line, so the "-" is put in here instead of by the
    // helper: an empty unit at the top left, 320 by 50, gives "request-banner - top-left 320x50".
    line("request-banner " + (unit.empty() ? std::string("-") : unit) + " " + adPositionName(position) + " " +
         std::to_string(maxSize.width) + "x" + std::to_string(maxSize.height));
}

void LoggingAdsBackend::showBanner(const std::string& unit) { line("show-banner", unit); }
void LoggingAdsBackend::hideBanner(const std::string& unit) { line("hide-banner", unit); }
void LoggingAdsBackend::destroyBanner(const std::string& unit) { line("destroy-banner", unit); }
void LoggingAdsBackend::requestInterstitial(const std::string& unit) { line("request-interstitial", unit); }
void LoggingAdsBackend::showInterstitial(const std::string& unit) { line("show-interstitial", unit); }
void LoggingAdsBackend::requestRewardedVideo(const std::string& unit) { line("request-rewarded", unit); }
void LoggingAdsBackend::showRewardedVideo(const std::string& unit) { line("show-rewarded", unit); }
void LoggingAdsBackend::reportApplicationOpen() { line("report-app-open"); }

} // namespace sc
