#pragma once
#include <string>

#include "platform/core/Math.h"

namespace sc {

// The process-wide shared fields whose owning behaviours come with other parts of the game
// (mission and level selection, main menu, rating, parking, combat, pick-ups). Each group is
// named after its owner and registered for scripts as "Owner.field"; the owners use these very
// variables, so the values survive scene loads. The shared fields of the level flow itself live
// on their classes (TimeManager_GGegone, missionstart_GGegone, PanelsHandler_GGegone).
struct SharedFields {
    struct MissionOneSelection_GGegone {
        // The current mission index, 0..3.
        static inline int SelectedPlayer = 0;
        // How many missions are open.
        static inline int MissionOpen = 0;
    };
    struct LevelSelection_GGegone {
        // The scene a cut-scene loads once it ends.
        static inline std::string levelLoaded;
    };
    struct MainMenu_ggegone {
        static inline std::string BundleIdentifier;
    };
    struct RateUs {
        static inline std::string BundleIdentifier;
    };
    struct HitParkingCar_ggegone {
        // Hits on parked cars in this level, and the name of the last car hit.
        static inline int counter = 0;
        static inline std::string lastHittedcar;
    };
    struct DestroyController {
        static inline bool canPlayerAttack = false;
        static inline bool endSlowMotion = false;
    };
    struct BulletFire {
        static inline bool slowMotionActive = false;
    };
    struct SlowMotionMissile {
        static inline bool slowMotionSet = false;
    };
    struct PickUp {
        static inline int totalCollectedBottles = 0;
    };
    struct VelocityCollider {
        static inline Vec3 currentVelocity{0.0f};
    };
};

} // namespace sc
