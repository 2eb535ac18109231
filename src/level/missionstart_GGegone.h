#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// The level set-up of the gameplay scene, on the main camera object: arranges the scene for the
// stored "level_number" (which vehicles the player drives, which groups show, where the
// vehicles stand, the cargo paints, the time limit) and starts the mission when the player
// leaves the briefing.
class missionstart_GGegone : public Behaviour {
public:
    // The level number, read when the scene is created.
    int Num = 0;
    Ref<GameObject> car1, car2, car3, car4;
    // The player cars of the parking levels 6 and 7, named as the parking spots expect them;
    // they stand where car1 and car2 would. Left empty, those levels drive car1 and car2.
    Ref<GameObject> blueCar1, blueCar2;
    Ref<GameObject> LoadedTruck;
    Ref<GameObject> Dummytruck;
    Ref<GameObject> PPL1, PPL2, PPL3, PPL4, PPL5, PPL6, PPL7, PPL8;
    // Start points of the first and second vehicle; digit n is level n - 1.
    Ref<GameObject> L1CP1, L1cp2, L2CP1, L2cp2, L3CP1, L3cp2, L4CP1, L4cp2, L6CP1, L6cp2, L7CP1, L7cp2, L8CP1, L8cp2;
    Ref<GameObject> L6truckpos;
    Ref<GameObject> loaded2, loaded3, loaded4;
    Ref<GameObject> L6DummyCars, L7DummyCars;
    // Cargo car bodies (with a mesh renderer) and the paints they get per level.
    Ref<GameObject> carb1, carb2, carb3, carb4;
    MaterialRef mat1, mat2, mat3, mat4;
    // Vehicles whose rigid-body constraints are cleared when the mission starts.
    std::vector<Ref<GameObject>> myCars;
    // Enemy cars switched on when the mission starts.
    std::vector<Ref<GameObject>> enemyCar;
    Ref<GameObject> missionDialoge;
    Ref<GameObject> gamecontrols, pauseButton, Timebar;

    // Escape does not open the pause dialog while this is true: before the mission starts and
    // while a dialog is up.
    static inline bool again = true;
    // Enemy movers move only while this is true.
    static inline bool isMissionStarted = false;

    // The briefing's start button.
    void StartMission();
    // Arranges level `Num` (a stored number outside 0..7 was brought into range when created).
    void StartGamePlay();
    // Lets Escape pause, from the frame after the mission starts.
    Routine mission();

    void onCreate() override;
    void onStart() override;
    unsigned needs() const override { return 0; }

private:
    bool parkingLevel() const;
    void startTimer(float seconds);
};

} // namespace sc
