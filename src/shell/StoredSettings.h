#pragma once

namespace sc {

// Every key the game keeps in the stored settings (Engine::settings()), exactly as stored.
// Absent integers read as 0 and absent strings as "", unless a reader passes its own default.
struct StoredSettings {
    // int, 0..7: the level the gameplay scene sets up, and the highest level shown open.
    static constexpr const char* level_number = "level_number";
    // int: how many mission buttons are open (1..5 once mission selection has clamped it).
    static constexpr const char* MissionOpen = "MissionOpen";
    // int: the per-mission counters of the mission unlock rule, for mission index 0..3.
    static constexpr const char* Missio1_levelOpen = "Missio1_levelOpen";
    static constexpr const char* Missio2_levelOpen = "Missio2_levelOpen";
    static constexpr const char* Missio3_levelOpen = "Missio3_levelOpen";
    static constexpr const char* Missio4_levelOpen = "Missio4_levelOpen";
    // int: in the gameplay scene, the vehicle the game wants (index into the vehicle manager's
    // list) and the one acted on last.
    static constexpr const char* SelectedPlayer = "SelectedPlayer";
    static constexpr const char* PreviousPlayer = "PreviousPlayer";
    // int: the vehicle variant chosen on the vehicle picker.
    static constexpr const char* SelectedHorse = "SelectedHorse";
    // int: the player's money and collectables.
    static constexpr const char* Cash = "Cash";
    static constexpr const char* Dolar = "Dolar";
    static constexpr const char* Stars = "Stars";
    // int, 0 or 1, from the remote ad configuration.
    static constexpr const char* EnableDelayForbuttonsOnDialogs = "EnableDelayForbuttonsOnDialogs";
    static constexpr const char* EnableDelayForLevelSelectionLoadingPanel = "EnableDelayForLevelSelectionLoadingPanel";
    // string: the package identifier store links are built from.
    static constexpr const char* BundleIdentifier = "BundleIdentifier";
    // string: addresses kept for the platform side.
    static constexpr const char* PrivacyPolicy = "PrivacyPolicy";
    static constexpr const char* MoreApps = "MoreApps";
    static constexpr const char* StartAppID = "StartAppID";
    // int, 0 or 1: whether the user has rated the app.
    static constexpr const char* ZELAppRatedOrNot = "ZELAppRatedOrNot";
    // int, 1..4: open buttons on each scene picker.
    static constexpr const char* Carpref = "Carpref";
    static constexpr const char* enemy1 = "enemy1";
    static constexpr const char* Truck1 = "Truck1";
    static constexpr const char* Heli1 = "Heli1";
    static constexpr const char* jet1 = "jet1";
    static constexpr const char* Horse1 = "Horse1";

    // The unlock-rule counter of a mission index, nullptr for an index outside 0..3.
    static constexpr const char* missionLevelOpenKey(int missionIndex) {
        switch (missionIndex) {
        case 0: return Missio1_levelOpen;
        case 1: return Missio2_levelOpen;
        case 2: return Missio3_levelOpen;
        case 3: return Missio4_levelOpen;
        default: return nullptr;
        }
    }
};

} // namespace sc
