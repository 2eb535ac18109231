#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;
class UiText;

// What the level timer shows for `seconds` left: "0", the whole minutes, ":", the seconds with
// a leading "0" below 10. 80 s shows "01:20", 9.4 s "00:09", 605 s "010:05". Seconds truncate
// towards zero, so a value just below zero still shows "00:00".
std::string levelTimeText(float seconds);

// The level timer, next to the dialog controller on the main camera: counts the level's time
// limit down, shows it, and opens the time-up dialog once the time has run out. Disabled in the
// scene; the level set-up writes the limit and enables it.
class TimeManager_GGegone : public Behaviour {
public:
    Ref<UiText> timeTM;
    float timeToCompleteLevel = 0;
    // The limit the count-down started from, for the stars of a win.
    float timeLimit = 0;
    Ref<GameObject> buttonPaused;
    Ref<GameObject> zoomSprite;
    Ref<GameObject> GameControls;

    // The count-down stands still while this is true.
    static inline bool isGamePaused = false;
    // The count-down has passed below zero (the time-up dialog has been opened).
    static inline bool isTimeOver = false;

    // The HUD's pause button.
    void Pasue();

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
