#pragma once
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class AdsSdk;

// The start-up scene's native-ad loading panel: once the configuration has been read it starts
// the advertising SDK with the placements' ad units, and when the SDK says it is initialised it
// shows the start-up banners, pre-loads the interstitials and the rewarded video, waits the
// configured loading time and loads the next scene. Offline it moves on at once; after 31 s in
// the scene it moves on whatever happened.
class NativeAdScene : public Behaviour {
public:
    static inline bool isPluginsLoaded = true;
    bool adsAlreadyShown = false;
    bool _consentDialogLoaded = false;
    Ref<GameObject> MiniAdIcon1;
    Ref<GameObject> AdSdkManagerObj;
    float time = 0;

    static constexpr float kWatchdogSeconds = 31;
    static constexpr double kDefaultLoadingWait = 6;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onGui() override;
    unsigned needs() const override { return NeedsUpdate | NeedsGui; }

    void initialization();
    // The configured wait in seconds: a plain decimal number read the same in every locale;
    // anything else (none, not a number, negative, infinite) gives 6 s.
    static double LoadingWaitSeconds(const std::optional<std::string>& text);

private:
    void sdkInitialised();
    Routine delay17seconds();
    void leave();

    AdsSdk* sdk_ = nullptr;
    bool leaving_ = false;
};

} // namespace sc
