#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdsBackend.h"
#include "platform/sdk/LoggingAdsBackend.h"

namespace sc {

// Stands in for the advertising SDK on screen, so that a player sees where and when the game
// shows its ads. It writes every line of LoggingAdsBackend, and these of its own:
//
//   ads: initialised                    (a moment after initialise)
//   ads: banner-loaded UNIT             ads: no-fill UNIT      (an empty unit never fills)
//   ads: interstitial-loaded UNIT       ads: interstitial-shown UNIT / interstitial-closed UNIT
//   ads: rewarded-loaded UNIT           ads: rewarded-shown UNIT / rewarded-closed UNIT
//   ads: not-ready UNIT                 (a show before the ad has loaded: nothing is shown)
//
// A requested banner loads a moment later and is then shown (unless hidden meanwhile) as a
// marked placeholder of its size at its position; show and hide switch it, destroy forgets it.
// An interstitial or rewarded video that has loaded is shown as a full-screen card over
// everything, which the player closes with its Close button (a click, a tap, Return or Space);
// showing uses it up, so it must be requested again. Headless, a card also closes itself after
// `autoCloseSeconds`. All times are unscaled, so a paused game still sees its ads.
//
// Banners and the card are UI objects at the scene's root ("AdBanner UNIT", "AdCard"); the
// stand-in keeps their state, so a scene load, which destroys them, makes it draw them again.
class ScreenAdsBackend : public AdsBackend {
public:
    struct Options {
        double initialiseSeconds = 0.5;
        double loadSeconds = 0.5;
        std::optional<double> autoCloseSeconds; // headless runs
    };

    ScreenAdsBackend(Engine& engine, Options options);

    void initialise(const AdsConfig& config, std::function<void()> ready) override;
    void registerBanners(const std::vector<std::string>& units) override { log_.registerBanners(units); }
    void registerInterstitials(const std::vector<std::string>& units) override { log_.registerInterstitials(units); }
    void registerRewarded(const std::vector<std::string>& units) override { log_.registerRewarded(units); }
    void requestBanner(const std::string& unit, AdPosition position, AdSize maxSize) override;
    void showBanner(const std::string& unit) override;
    void hideBanner(const std::string& unit) override;
    void destroyBanner(const std::string& unit) override;
    void requestInterstitial(const std::string& unit) override;
    void showInterstitial(const std::string& unit) override;
    void requestRewardedVideo(const std::string& unit) override;
    void showRewardedVideo(const std::string& unit) override;
    void reportApplicationOpen() override { log_.reportApplicationOpen(); }

    void frame(Engine& engine) override;

    // The banner of that unit on screen now, or null (tests).
    GameObject* bannerView(const std::string& unit) const;
    // The full-screen card on screen now, or null (tests).
    GameObject* cardView() const { return card_.view.get(); }

private:
    struct Banner {
        AdPosition position = AdPosition::TopLeft;
        AdSize size;
        double loadedAt = 0;
        bool loaded = false;
        bool visible = true;
        Ref<GameObject> view;
    };
    // An interstitial or rewarded video of one unit: loading until `readyAt`, then ready.
    struct FullScreen {
        double readyAt = 0;
        bool ready = false;
    };
    enum class Kind { Interstitial, Rewarded };
    struct Card {
        bool open = false;
        Kind kind = Kind::Interstitial;
        std::string unit;
        double closeAt = 0;
        Ref<GameObject> view;
    };

    double now() const;
    void requestFullScreen(std::map<std::string, FullScreen>& ads, const std::string& unit);
    void showFullScreen(std::map<std::string, FullScreen>& ads, Kind kind, const std::string& unit);
    void closeCard();
    void line(const std::string& what, const std::string& unit);
    GameObject& makeBannerView(const std::string& unit, const Banner& b);
    GameObject& makeCardView();

    Engine& engine_;
    Options options_;
    LoggingAdsBackend log_;
    std::function<void()> ready_;
    double readyAt_ = 0;
    std::map<std::string, Banner> banners_;
    std::map<std::string, FullScreen> interstitials_, rewarded_;
    Card card_;
    // A card may outlive this stand-in (a new backend installed while it shows).
    LifeToken alive_ = makeLifeToken();
};

} // namespace sc
