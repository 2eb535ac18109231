#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdsBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace sc {

// The advertising SDK seam of one engine: the game's ad placements go through it to a backend
// (the real SDK, or LoggingAdsBackend until there is one). It also carries the SDK's
// "initialised" event, which comes once, at the start of the frame after the backend reports
// that it is ready, to the listeners subscribed by then; a listener subscribed later misses it,
// as with the real SDK.
class AdsSdk : public EngineSystem {
public:
    explicit AdsSdk(std::unique_ptr<AdsBackend> backend);

    // The engine's SDK. An engine without one gets one with a LoggingAdsBackend on its log.
    // Installing adds an engine system, so the first call must not come from inside a system's
    // own hook (a contact handler, a pointer press): game behaviours make the first call when
    // their scene is built.
    static AdsSdk& of(Engine& engine);
    // Puts this backend behind the engine's SDK (adding the SDK when there is none).
    static AdsSdk& install(Engine& engine, std::unique_ptr<AdsBackend> backend);

    AdsBackend& backend() { return *backend_; }
    void setBackend(std::unique_ptr<AdsBackend> backend);

    void initialise(const AdsConfig& config);
    bool initialised() const { return initialised_; }
    // Calls `fn` when the SDK reports that it is initialised, unless `owner` is gone by then.
    void whenInitialised(const LifeToken& owner, std::function<void()> fn);

    void registerBanners(const std::vector<std::string>& units) { backend_->registerBanners(units); }
    void registerInterstitials(const std::vector<std::string>& units) { backend_->registerInterstitials(units); }
    void registerRewarded(const std::vector<std::string>& units) { backend_->registerRewarded(units); }

    void requestBanner(const std::string& unit, AdPosition position, AdSize maxSize) {
        backend_->requestBanner(unit, position, maxSize);
    }
    void showBanner(const std::string& unit) { backend_->showBanner(unit); }
    void hideBanner(const std::string& unit) { backend_->hideBanner(unit); }
    void destroyBanner(const std::string& unit) { backend_->destroyBanner(unit); }

    void requestInterstitial(const std::string& unit) { backend_->requestInterstitial(unit); }
    void showInterstitial(const std::string& unit) { backend_->showInterstitial(unit); }

    void requestRewardedVideo(const std::string& unit) { backend_->requestRewardedVideo(unit); }
    void showRewardedVideo(const std::string& unit) { backend_->showRewardedVideo(unit); }

    void reportApplicationOpen() { backend_->reportApplicationOpen(); }

    void beginFrame(Engine& engine) override;

private:
    struct Listener {
        std::weak_ptr<const bool> owner;
        std::function<void()> fn;
    };
    std::unique_ptr<AdsBackend> backend_;
    // Set by the backend's ready call, which may come from any point of a frame.
    std::shared_ptr<bool> readyReported_ = std::make_shared<bool>(false);
    bool initialised_ = false;
    std::vector<Listener> listeners_;
};

} // namespace sc
