#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sc {

class Engine;

// Where a banner sits on the screen; the numbers are the advertising SDK's own.
enum class AdPosition { TopLeft = 0, TopCentre = 1, TopRight = 2, Centred = 3, BottomLeft = 4, BottomCentre = 5, BottomRight = 6 };

// The largest banner that may be shown; the SDK's two size classes are below.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
};

// What the SDK is started with: the ad unit its manager is set up for.
struct AdsConfig {
    std::string adUnitId;
    bool debugLogging = false;
};

// "top-left", "top-centre", "top-right", "centred", "bottom-left", "bottom-centre", "bottom-right".
inline const char* adPositionName(AdPosition p) {
    switch (p) {
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopCentre: return "top-centre";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::Centred: return "centred";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomCentre: return "bottom-centre";
    case AdPosition::BottomRight: return "bottom-right";
    }
    return "unknown-position";
}

// The advertising SDK as the game uses it. A backend talks to the real thing (or stands in for
// it); none of its calls return anything the game reads, and ad availability is its own concern.
class AdsBackend {
public:
    virtual ~AdsBackend() = default;

    // Starts the SDK; the backend calls `ready` once it is initialised (at once or later).
    virtual void initialise(const AdsConfig& config, std::function<void()> ready) = 0;
    virtual void registerBanners(const std::vector<std::string>& units) = 0;
    virtual void registerInterstitials(const std::vector<std::string>& units) = 0;
    virtual void registerRewarded(const std::vector<std::string>& units) = 0;

    // Loads a banner and shows it once loaded.
    virtual void requestBanner(const std::string& unit, AdPosition position, AdSize maxSize) = 0;
    virtual void showBanner(const std::string& unit) = 0;
    virtual void hideBanner(const std::string& unit) = 0;
    virtual void destroyBanner(const std::string& unit) = 0;

    virtual void requestInterstitial(const std::string& unit) = 0;
    virtual void showInterstitial(const std::string& unit) = 0;

    virtual void requestRewardedVideo(const std::string& unit) = 0;
    virtual void showRewardedVideo(const std::string& unit) = 0;

    virtual void reportApplicationOpen() = 0;

    // Called at the start of every frame, before the SDK's initialised event is passed on.
    virtual void frame(Engine&) {}
};

} // namespace sc
