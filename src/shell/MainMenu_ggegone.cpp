/*
 * Drives the main menu: the start-up reads the bundle identifier and asks for the first ads, and
 * the buttons then open store or web pages, share a text, go on to the next scene or quit. The
 * identifier is copied from the settings into a shared field, from which the share text and the
 * feedback link are built. The exit dialog takes the place of the main buttons until it is
 * answered.
 */
#include "shell/MainMenu_ggegone.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/SettingsStore.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/DeviceServices.h"
#include "shell/AdPlacements.h"
#include "shell/SceneObjects.h"
#include "shell/SharedFields.h"
#include "shell/StoredSettings.h"

namespace sc {

namespace {
// The market scheme opens an app's page in the Android store; FeedBack appends the bundle
// identifier to it.
constexpr const char* kStoreDetails = "market://details?id=";
} // namespace

using Shared = SharedFields::MainMenu_ggegone;

void MainMenu_ggegone::click() { playOnceOn(object(), buttonSound); }

// Sharing and feedback call this again before using the shared field, so they work from the
// current setting even if the start-up failed or the setting has changed since.
void MainMenu_ggegone::readBundleIdentifier() {
    Shared::BundleIdentifier = engine().settings().getString(StoredSettings::BundleIdentifier);
}

// Static and built from its arguments alone, so it needs neither an engine nor a menu object.
std::string MainMenu_ggegone::shareMessage(const std::string& storePagePrefix, const std::string& bundleIdentifier) {
    return "\nMy Friend Play this Game\n\n" + storePagePrefix + bundleIdentifier + " \n\n";
}

void MainMenu_ggegone::onStart() {
    // Outside the try block, so a failure here is not swallowed as those below are.
    DeviceServices::of(engine()); // there before any button asks for it
    // A failing step ends the start-up quietly; the menu itself still works.
    try {
        // The order matters on failure: an exception in one step skips the steps after it, so a
        // failed read also means no banner and no interstitial.
        readBundleIdentifier();
        AdsSdk& sdk = AdsSdk::of(engine());
        AdPlacements::showBanner(sdk);
        AdPlacements::showAd(sdk, AdPlacements::_interstitialOnSelectionId);
    } catch (const std::exception&) {
    }
}

void MainMenu_ggegone::onUpdate() {
    if (Input::of(engine()).keyDown("Escape")) {
        click();
        openExitDialog();
    }
}

// Shared by the Exit button and the Escape key. Objects the scene leaves unassigned are skipped by
// setShown.
void MainMenu_ggegone::openExitDialog() {
    setShown(dialogexit, true);
    setShown(play, false);
    setShown(moreapps, false);
    setShown(feedback, false);
    setShown(exitbt, false);
    setShown(miniadicon, false);
}

void MainMenu_ggegone::Play() {
    AdsSdk& sdk = AdsSdk::of(engine());
    AdPlacements::showBanner2(sdk);
    AdPlacements::showBanner(sdk);
    AdPlacements::showAd(sdk, AdPlacements::_interstitialOnGpEndId);
    setShown(privacypolicy, false);
    setShown(play, false);
    setShown(feedback, false);
    setShown(moreapps, false);
    setShown(exitbt, false);
    setShown(share, false);
    // From build index 1, the main menu's, this loads scene 2.
    engine().loadScene(engine().sceneIndex() + 1);
}

void MainMenu_ggegone::shareText() {
    readBundleIdentifier();
    DeviceServices& device = DeviceServices::of(engine());
    device.shareText(shareMessage(device.build.storePagePrefix, Shared::BundleIdentifier));
}

void MainMenu_ggegone::FeedBack() {
    readBundleIdentifier();
    click();
    DeviceServices::of(engine()).openUrl(kStoreDetails + Shared::BundleIdentifier);
}

void MainMenu_ggegone::MoreApps() {
    click();
    DeviceServices& device = DeviceServices::of(engine());
    device.openUrl(device.build.developerPage);
}

void MainMenu_ggegone::PrivacyPolicy() {
    click();
    DeviceServices& device = DeviceServices::of(engine());
    device.openUrl(device.build.privacyPolicyPage);
}

void MainMenu_ggegone::Exit() {
    // The big banner replaces the small one while the dialog is up; ButtonNo swaps them back.
    AdsSdk& sdk = AdsSdk::of(engine());
    AdPlacements::hideBanner(sdk);
    AdPlacements::showBigBanner(sdk);
    click();
    openExitDialog();
}

void MainMenu_ggegone::ButtonYes() {
    click();
    DeviceServices::of(engine()).quit(0);
}

void MainMenu_ggegone::ButtonNo() {
    AdsSdk& sdk = AdsSdk::of(engine());
    AdPlacements::hideBigBanner(sdk);
    AdPlacements::showBanner(sdk);
    click();
    setShown(dialogexit, false);
    setShown(play, true);
    setShown(moreapps, true);
    setShown(exitbt, true);
    setShown(feedback, false);
    setShown(miniadicon, false);
}

} // namespace sc
