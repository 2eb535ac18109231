/*
 * Runs the first scene's wait for the configuration. Each GUI pass checks the connection and then
 * the store address, whose first non-empty value serves as the signal that the configuration is
 * there and triggers configurationArrived once. Meanwhile onUpdate counts the time and forces the
 * scene change when the limit has passed. Both exits go through leave, which asks for the next
 * scene.
 */
#include "ads/ShowLoadingPanel.h"

#include "ads/NativeAdScene.h"
#include "ads/OrvantaAds.h"
#include "ads/UtilsZelSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TypeRegistry.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/DeviceServices.h"
#include "shell/AdIDs.h"
#include "shell/StoredSettings.h"

namespace sc {

// Keeps what follows the last slash and drops the last extension: "icons/my.game.png" gives the
// name "my.game". An entry that lacks a slash or a dot is used whole, so a bare "my.game" does not
// lose its ending.
std::string ShowLoadingPanel::storeAddressOf(const std::string& entry) {
    const size_t slash = entry.rfind('/');
    const size_t dot = entry.rfind('.');
    std::string name = entry;
    if (slash != std::string::npos && dot != std::string::npos) {
        name = entry.substr(slash + 1);
        if (const size_t d = name.rfind('.'); d != std::string::npos) name.erase(d);
    }
    return "market://details?id=" + name;
}

void ShowLoadingPanel::onStart() {
    // Looked up once: the slot behaviour keeps its store address as a shared field.
    slotAddress_ = engine().types().shared("MiniADdIcon2_script.miniicon_url");
}

std::string ShowLoadingPanel::storeAddress() const {
    if (slotAddress_) {
        const ScriptValue v = slotAddress_->read();
        if (const std::string* s = std::get_if<std::string>(&v)) return *s;
        // A shared field that holds something other than a string counts as no address yet.
        return {};
    }
    // A build without the slot behaviours: the address it would make from the same entry.
    const std::string entry = OrvantaAds::getaddsurlpackage2();
    // The empty entry must stay empty: with the prefix added, onGui would take it for a
    // configuration that has arrived.
    return entry.empty() ? std::string() : storeAddressOf(entry);
}

void ShowLoadingPanel::leave() {
    // A load someone else asked for in this frame (a play script's) goes first.
    if (leaving_ || engine().sceneLoadPending()) return;
    // Set only when this panel asks for the load, so a call turned away by a pending load can be
    // repeated later.
    leaving_ = true;
    engine().loadScene(engine().sceneIndex() + 1);
}

void ShowLoadingPanel::onGui() {
    Engine& e = engine();
    if (e.sceneIndex() != 0) return;
    if (!UtilsZelSdk::isInternetConnected(e)) {
        leave();
        return;
    }
    // The flag is static, so the set-up happens once per run even if the scene is entered again.
    if (adsAlreadyShown || storeAddress().empty()) return;
    // Set before the call, so a configuration with a missing switch is not tried again at the next
    // GUI event.
    adsAlreadyShown = true;
    configurationArrived();
}

void ShowLoadingPanel::configurationArrived() {
    Engine& e = engine();
    // Without these switches the rest is skipped for good: the scene leaves by its time limit.
    auto missing = [&](const char* name) {
        e.log().write(std::string("start-up: the configuration has no \"") + name + "\"; no ads in this run");
    };
    if (!AdIDs::EnableDelayForbuttonsOnDialogs) return missing("EnableDelayForbuttonsOnDialogs");
    // The switch can be dereferenced because the line above has returned if it was absent. "1" is
    // stored as 1 and any other text as 0. This value is already stored when the next switch turns
    // out to be missing.
    e.settings().setInt(StoredSettings::EnableDelayForbuttonsOnDialogs, *AdIDs::EnableDelayForbuttonsOnDialogs == "1" ? 1 : 0);
    if (!AdIDs::EnableDelayForLevelSelectionLoadingPanel) return missing("EnableDelayForLevelSelectionLoadingPanel");
    e.settings().setInt(StoredSettings::EnableDelayForLevelSelectionLoadingPanel,
                        *AdIDs::EnableDelayForLevelSelectionLoadingPanel == "1" ? 1 : 0);
    if (!AdIDs::ShowNewVersionDialog) return missing("ShowNewVersionDialog");
    if (*AdIDs::ShowNewVersionDialog == "1") {
        if (GameObject* d = DownloadNewGameDialog.get()) d->setActive(true);
    } else {
        if (GameObject* d = DownloadNewGameDialog.get()) d->setActive(false);
        showNativeAdPanel();
    }
    // Reached only with all three switches present; otherwise the spinner keeps its state and the
    // analytics are not started.
    if (GameObject* s = Spinner.get()) s->setActive(false);
    Analytics& analytics = Analytics::of(e);
    analytics.start(AdIDs::FlurryID);
    analytics.logEvent("Game started");
}

void ShowLoadingPanel::showNativeAdPanel() {
    GameObject* panel = Loading_Panel_NativeAd.get();
    if (!panel) return;
    panel->setActive(true);
    if (auto* native = panel->get<NativeAdScene>()) native->setEnabled(true);
}

void ShowLoadingPanel::OpenNewGameStoreLink() {
    showNativeAdPanel();
    DeviceServices::of(engine()).openUrl(storeAddress());
    if (GameObject* d = DownloadNewGameDialog.get()) d->setActive(false);
}

void ShowLoadingPanel::CanceledNewGameStoreLink() {
    showNativeAdPanel();
    if (GameObject* d = DownloadNewGameDialog.get()) d->setActive(false);
    // With this switch at "1", cancelling opens the store page as well.
    if (AdIDs::ForceDownloadNewGameOnCancelButtonClick == "1") DeviceServices::of(engine()).openUrl(storeAddress());
}

void ShowLoadingPanel::onUpdate() {
    time += engine().time().deltaTime;
    // The test for leaving_ keeps this from running again at each update until the next scene
    // takes over.
    if (time > kWatchdogSeconds && engine().sceneIndex() == 0 && !leaving_) {
        stopAllRoutines();
        leave();
    }
}

} // namespace sc
