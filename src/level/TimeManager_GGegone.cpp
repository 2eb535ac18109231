/*
 * Counts the level time down each frame, writes it to the label and opens the time-up dialog when
 * it falls below zero. The pause and time-over flags are static, so onStart has to reset them for
 * each level. The limit must be written before onStart runs, because that is where it is copied
 * into timeLimit.
 */
#include "level/TimeManager_GGegone.h"

#include <cmath>

#include "level/PanelsHandler_GGegone.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiText.h"
#include "shell/AdPlacements.h"
#include "shell/SceneObjects.h"

namespace sc {

std::string levelTimeText(float seconds) {
    const int minutes = static_cast<int>(std::fabs(seconds / 60));
    const int secs = static_cast<int>(seconds) % 60;
    return "0" + std::to_string(minutes) + ":" + (secs < 10 ? "0" : "") + std::to_string(secs);
}

void TimeManager_GGegone::onStart() {
    if (auto* source = object().get<SoundSource>()) source->loop = true;
    isTimeOver = false;
    isGamePaused = false;
    timeLimit = timeToCompleteLevel;
}

void TimeManager_GGegone::onUpdate() {
    const float t = timeToCompleteLevel;
    // Steps only from zero or above: 0.01 s left and a 0.016 s frame give -0.006, and the value
    // then stays there.
    if (t >= 0 && !isGamePaused) timeToCompleteLevel = t - engine().time().deltaTime;
    if (timeToCompleteLevel < 0 && !isTimeOver) {
        if (GameObject* cam = engine().findWithTag("MainCamera"))
            if (auto* panels = cam->get<PanelsHandler_GGegone>()) panels->Dia_TimesUp();
        // Set even when no panel was found, so the dialog is tried once only.
        isTimeOver = true;
    }
    // The value from before this frame's step.
    if (UiText* label = timeTM.get()) label->text = levelTimeText(t);
}

void TimeManager_GGegone::Pasue() {
    AdPlacements::showBanner(AdsSdk::of(engine()));
    if (auto* own = object().get<PanelsHandler_GGegone>()) own->Dia_Paused(true);
    isGamePaused = true;
    setShown(buttonPaused, false);
    setShown(GameControls, false);
    if (GameObject* cam = engine().find("Main Camera"))
        if (auto* panels = cam->get<PanelsHandler_GGegone>()) panels->ClearUI();
    setShown(zoomSprite, false);
    engine().setTimeScale(0);
}

} // namespace sc
