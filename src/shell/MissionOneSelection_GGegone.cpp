/*
 * Opens mission buttons up to a stored counter and turns a press into the current mission. The
 * start brings the counter into range and copies it to a shared field, which each update reads to
 * unlock buttons. A pick stores the mission both in the settings and in a shared field, then loads
 * the level screen, which chooses its own counter by that shared value.
 */
#include "shell/MissionOneSelection_GGegone.h"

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

using Shared = SharedFields::MissionOneSelection_GGegone;

void MissionOneSelection_GGegone::click() { playOnceOn(object(), buttonSound); }

void MissionOneSelection_GGegone::onStart() {
    SettingsStore& s = engine().settings();
    Shared::MissionOpen = 1;
    // The counter ends up within 1..5: 0 becomes 1, 4 stays, 9 becomes 5. With four buttons, 5
    // opens no more than 4 does, as the update loop also stops at the list's end.
    if (s.getInt(StoredSettings::MissionOpen) <= 1) s.setInt(StoredSettings::MissionOpen, 1);
    if (s.getInt(StoredSettings::MissionOpen) > 4) s.setInt(StoredSettings::MissionOpen, 5);
    Shared::MissionOpen = s.getInt(StoredSettings::MissionOpen);
}

void MissionOneSelection_GGegone::onUpdate() {
    for (int i = 0; i < Shared::MissionOpen && i < static_cast<int>(levelsContent.size()); ++i) {
        const Ref<GameObject>& entry = levelsContent[static_cast<size_t>(i)];
        if (GameObject* button = entry.get())
            if (auto* b = button->get<UiButton>()) b->interactable = true;
        if (GameObject* lock = childOf(entry, 0)) lock->setActive(false);
    }
    if (Input::of(engine()).keyUp("Escape")) {
        click();
        if (DeviceServices::isAndroid()) engine().loadScene(1);
    }
}

void MissionOneSelection_GGegone::OnBtnBack() {
    click();
    engine().loadScene(engine().sceneIndex() - 1);
}

void MissionOneSelection_GGegone::OnLoading() { setShown(loading, true); }

// Buttons count from 1 and missions from 0, so button 3 selects mission 2. The ad and the click
// come before the scene check and happen even when the screen stays.
void MissionOneSelection_GGegone::pick(int button, bool clicks) {
    AdPlacements::showAd(AdsSdk::of(engine()), AdPlacements::_interstitialOnSelectionId);
    if (clicks) click();
    if (!sceneInBuild(engine(), "LevelSelection", "MissionOneSelection_GGegone")) return;
    OnLoading();
    engine().settings().setInt(StoredSettings::SelectedPlayer, button - 1);
    // Set before the load, because the level screen reads it as soon as it is created.
    Shared::SelectedPlayer = button - 1;
    engine().loadScene("LevelSelection");
}

} // namespace sc
