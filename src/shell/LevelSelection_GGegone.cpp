/*
 * Runs the level screen: creation brings the current mission's stored counter into range, the
 * start reads how many levels are open, and each update unlocks those buttons. A choice first
 * checks that its scene is in the build, then shows the ad and loading panel, and loads the scene
 * at once or through a waiting routine. The mission index comes from a shared field that the
 * mission screen sets before it loads this one.
 */
#include "shell/LevelSelection_GGegone.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/SettingsStore.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/DeviceServices.h"
#include "platform/ui/UiButton.h"
#include "shell/AdPlacements.h"
#include "shell/SceneObjects.h"
#include "shell/SharedFields.h"
#include "shell/StoredSettings.h"

namespace sc {

namespace {
constexpr const char* kGamePlay = "GamePlay";
constexpr double kLoadingDelay = 10;
} // namespace

void LevelSelection_GGegone::click() { playOnceOn(object(), buttonSound); }

void LevelSelection_GGegone::onCreate() {
    const char* key = StoredSettings::missionLevelOpenKey(SharedFields::MissionOneSelection_GGegone::SelectedPlayer);
    // Without a key for this mission index there is no counter to bring into range.
    if (!key) return;
    SettingsStore& s = engine().settings();
    // The counter ends up within 1..8: 0 becomes 1, 7 stays, 12 becomes 8.
    if (s.getInt(key) <= 0) s.setInt(key, 1);
    if (s.getInt(key) > 7) s.setInt(key, 8);
}

void LevelSelection_GGegone::onStart() {
    // Reached from a success dialog the game is still stopped; the 10-second wait counts game
    // time, so the screen lets it run before anything waits on it.
    engine().setTimeScale(1);
    // Read once here and kept, so the level_number that LevelSelect stores later does not change
    // which buttons this screen opens.
    levelOpen = engine().settings().getInt(StoredSettings::level_number);
    engine().log().write("Opened Levels " + std::to_string(levelOpen));
    // The exit-dialog plugin is the Android side's; there is nothing to prepare elsewhere.
}

void LevelSelection_GGegone::onUpdate() {
    if (Input::of(engine()).keyUp("Escape")) {
        click();
        if (DeviceServices::isAndroid()) engine().loadScene(engine().sceneIndex() - 1);
    }
    // The bound is inclusive because entries count from level 0: levelOpen 2 opens entries 0, 1
    // and 2. The size test stops a larger value at the end of the list.
    for (int i = 0; i <= levelOpen && i < static_cast<int>(levelsContent.size()); ++i) {
        const Ref<GameObject>& entry = levelsContent[static_cast<size_t>(i)];
        if (GameObject* button = entry.get())
            if (auto* b = button->get<UiButton>()) b->setEnabled(true);
        if (GameObject* lock = childOf(entry, 1)) lock->setActive(false);
    }
}

void LevelSelection_GGegone::OnBtnBack() {
    click();
    engine().loadScene(engine().sceneIndex() - 1);
}

void LevelSelection_GGegone::OnLoading() { setShown(loading, true); }

bool LevelSelection_GGegone::delayed() const {
    return engine().settings().getInt(StoredSettings::EnableDelayForLevelSelectionLoadingPanel, 0) == 1;
}

void LevelSelection_GGegone::chosen() {
    AdPlacements::showAd(AdsSdk::of(engine()), AdPlacements::_interstitialOnGpEndId);
    click();
    OnLoading();
}

void LevelSelection_GGegone::LevelSelect(int num) {
    // Checked before the ad, the panel and the stored level, so with the scene missing a press
    // only clicks and changes nothing.
    if (!sceneInBuild(engine(), kGamePlay, "LevelSelection_GGegone.LevelSelect")) return click();
    chosen();
    engine().settings().setInt(StoredSettings::level_number, num);
    if (delayed()) {
        AdsSdk& sdk = AdsSdk::of(engine());
        AdPlacements::hideBanner(sdk);
        AdPlacements::showBigBanner(sdk);
        startRoutine(delay10seconds());
    } else {
        engine().loadScene(kGamePlay);
    }
}

void LevelSelection_GGegone::ChangeScene(const std::string& sceneName) {
    if (!sceneInBuild(engine(), sceneName, "LevelSelection_GGegone.ChangeScene")) return click();
    chosen();
    SharedFields::LevelSelection_GGegone::levelLoaded = sceneName;
    AdsSdk& sdk = AdsSdk::of(engine());
    if (delayed()) {
        AdPlacements::hideBanner(sdk);
        AdPlacements::showBigBanner(sdk);
        startRoutine(loadAfterDelay(SharedFields::LevelSelection_GGegone::levelLoaded));
    } else {
        AdPlacements::hideBanner2(sdk);
        AdPlacements::hideBigBanner(sdk);
        AdPlacements::showBanner(sdk);
        engine().loadScene(SharedFields::LevelSelection_GGegone::levelLoaded);
    }
}

Routine LevelSelection_GGegone::delay10seconds() { return loadAfterDelay(kGamePlay); }

// The scene name is taken by value so that the suspended routine owns its copy; a reference could
// dangle once the caller has returned, long before the wait ends.
Routine LevelSelection_GGegone::loadAfterDelay(std::string scene) {
    co_await waitSeconds(kLoadingDelay);
    engine().loadScene(scene);
}

} // namespace sc
