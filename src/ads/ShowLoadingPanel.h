#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

struct SharedField;

// The start-up scene's loading panel. Once the configuration has arrived (the second
// cross-promotion slot has made its store address) it stores two remote switches for later
// scenes, shows the new-version dialog or hands over to the native-ad panel, stops the spinner
// and starts the analytics. Offline it moves on at once; after 41 s in the scene it moves on
// whatever happened.
class ShowLoadingPanel : public Behaviour {
public:
    static inline bool adsAlreadyShown = false;
    Ref<GameObject> DownloadNewGameDialog;
    Ref<GameObject> Loading_Panel_NativeAd;
    Ref<GameObject> Spinner;
    float time = 0;

    static constexpr float kWatchdogSeconds = 41;

    void onStart() override;
    void onUpdate() override;
    void onGui() override;
    unsigned needs() const override { return NeedsUpdate | NeedsGui; }

    // The new-version dialog's two buttons.
    void OpenNewGameStoreLink();
    void CanceledNewGameStoreLink();

    // "market://details?id=" and the entry's file name without its extension.
    static std::string storeAddressOf(const std::string& entry);

private:
    // The second slot's store address, "" until it has made one.
    std::string storeAddress() const;
    void configurationArrived();
    void showNativeAdPanel();
    void leave();

    const SharedField* slotAddress_ = nullptr;
    bool leaving_ = false;
};

} // namespace sc
