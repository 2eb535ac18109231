/*
 * On start it sets game time running, resets the stored choice to 0 and hides the listed variants
 * before showing the first. Buttons and arrow keys then go through ShowID, which moves the current
 * index, swaps the visible object and stores the result. Leaving loads the scene one build index
 * up or down.
 */
#include "shell/HorseSelection.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/SettingsStore.h"
#include "platform/sdk/AdsSdk.h"
#include "shell/AdPlacements.h"
#include "shell/SceneObjects.h"
#include "shell/StoredSettings.h"

namespace sc {

void HorseSelection::click() { playOnceOn(object(), buttonSound); }

void HorseSelection::onStart() {
    engine().settings().setInt(StoredSettings::SelectedHorse, 0);
    engine().setTimeScale(1);
    for (const Ref<GameObject>& variant : GOList) setShown(variant, false);
    ShowID(0);
}

// With 4 variants, stepping on from 3 asks for 4 and gets 0, and stepping back from 0 asks for -1
// and gets 3.
void HorseSelection::ShowID(int ID) {
    const int count = static_cast<int>(GOList.size());
    if (count == 0) return;
    // Beyond the end (a binding with a larger number, too) starts again at the first.
    if (ID >= count) ID = 0;
    else if (ID < 0) ID = count - 1;
    // Hiding comes before showing: if ID is already current, the reverse order would leave it
    // hidden. The range test keeps a _currentID set from outside from indexing past the list.
    if (_currentID >= 0 && _currentID < count) setShown(GOList[static_cast<size_t>(_currentID)], false);
    _currentID = ID;
    setShown(GOList[static_cast<size_t>(ID)], true);
    engine().settings().setInt(StoredSettings::SelectedHorse, ID);
}

void HorseSelection::ShowNext() {
    click();
    ShowID(_currentID + 1);
}

void HorseSelection::ShowPrevious() {
    click();
    ShowID(_currentID - 1);
}

void HorseSelection::onUpdate() {
    const Input& in = Input::of(engine());
    if (in.keyDown("Right")) {
        ShowNext();
        click();
    }
    if (in.keyDown("Left")) {
        click();
        ShowPrevious();
    }
}

void HorseSelection::ButtonNexLevel() {
    click();
    AdPlacements::showBanner(AdsSdk::of(engine()));
    engine().loadScene(engine().sceneIndex() + 1);
}

void HorseSelection::ButtonBack() {
    click();
    engine().loadScene(engine().sceneIndex() - 1);
}

} // namespace sc
