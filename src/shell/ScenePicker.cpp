/*
 * Implements all the scene pickers with one set of code, steered by the table row each object
 * refers to. The start brings the row's stored counter into range and keeps it in levelOpen; each
 * update opens that many buttons, and a press loads the scene the row names for it.
 */
#include "shell/ScenePicker.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/SettingsStore.h"
#include "platform/sdk/DeviceServices.h"
#include "platform/ui/UiButton.h"
#include "shell/SceneObjects.h"
#include "shell/StoredSettings.h"

namespace sc {

using S = StoredSettings;

// A row's position is the N of its ScenePickerOf, so reordering rows changes which row a given N
// means. Objects keep a reference into this table, not a copy.
const std::array<ScenePicker::Row, 6> ScenePicker::rows = {{
    {"CarSceneSelection", S::Carpref, true, {"Car1", "Car2", "Car3", "level4"}, 1},
    {"MissionFifthSelection", S::enemy1, false, {"Enemies1", "Enemies2", "Enemies3", "Enemies4"}, 2},
    {"MissionTwoSelection", S::Truck1, false, {"Truck1", "Truck2", "Truck3", "Truck4"}, 2},
    {"MissionThreeSelection", S::Heli1, false, {"Heli1", "Heli2", "Heli3", "Heli4"}, 2},
    {"MissionFourSelection", S::jet1, false, {"jet1", "jet2", "jet3", "jet4"}, 2},
    {"HorselevelSelection", S::Horse1, true, {"Horse1", "Horse2", "Horse3", "level2"}, 1},
}};

void ScenePicker::click() { playOnceOn(object(), buttonSound); }

void ScenePicker::onStart() {
    SettingsStore& s = engine().settings();
    // Logged before the correction below, so the log shows the value as it was stored.
    engine().log().write(std::string(row_.counter) + " " + std::to_string(s.getInt(row_.counter)));
    // A stored 0 becomes 1 and a stored 7 becomes 4.
    if (s.getInt(row_.counter) <= 0) s.setInt(row_.counter, 1);
    if (s.getInt(row_.counter) > 4) s.setInt(row_.counter, 4);
    levelOpen = s.getInt(row_.counter);
}

void ScenePicker::onUpdate() {
    for (int i = 0; i < levelOpen && i < static_cast<int>(levelsContent.size()); ++i) {
        const Ref<GameObject>& entry = levelsContent[static_cast<size_t>(i)];
        if (GameObject* button = entry.get())
            if (auto* b = button->get<UiButton>()) {
                // Enabling the component and making it interactable are separate switches on a
                // button; the row says which one its screen uses.
                if (row_.enablesComponent) b->setEnabled(true);
                else b->interactable = true;
            }
        if (GameObject* lock = childOf(entry, 0)) lock->setActive(false);
    }
    if (Input::of(engine()).keyUp("Escape")) {
        click();
        if (DeviceServices::isAndroid()) engine().loadScene(1);
    }
}

void ScenePicker::OnBtnBack() {
    click();
    engine().loadScene(row_.backIndex);
}

void ScenePicker::OnLoading() { setShown(loading, true); }

void ScenePicker::pick(int button) {
    click();
    // The index counts from 0 and is not range-checked; the four button methods pass 0 to 3. In
    // the first row, index 3 gives "level4".
    const char* scene = row_.scenes[static_cast<size_t>(button)];
    if (!sceneInBuild(engine(), scene, row_.name)) return;
    OnLoading();
    engine().loadScene(scene);
}

} // namespace sc
