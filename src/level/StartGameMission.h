#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// A small starter for scenes with one player car and one timed enemy car: the car waits
// frozen behind the briefing; the start button releases it, and the enemy car comes one second
// later and leaves after a minute.
class StartGameMission : public Behaviour {
public:
    Ref<GameObject> dialogMission;
    Ref<GameObject> Controlls;
    Ref<GameObject> carPlayer;
    Ref<GameObject> MainCamera1;
    Ref<GameObject> MainCamerA2;
    Ref<GameObject> EnemyCar;

    // The briefing's start button.
    void startGame();
    Routine enableEnemyCar();
    Routine disableEnemyCar();

    void onStart() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
