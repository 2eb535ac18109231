#pragma once

namespace sc {

class TypeRegistry;

// Registers the game's own behaviours; the platform layer knows none of them.
using GameTypeRegistration = void (*)(TypeRegistry&);

// The game's `--level N`: stores N (firstLevel to lastLevel) as the integer setting `setting`
// and starts in `scene`, unless --scene names another.
struct LevelOption {
    const char* setting;
    const char* scene;
    int firstLevel;
    int lastLevel;
};

// The game executable: reads the command line, the build settings and the stored settings,
// starts the engine in the first scene and runs frames until the game quits, --frames N have
// run or the play script ends. Returns the exit status: 0 for a normal end, 1 for a failed
// expectation or a wrong play script, 2 for a bad command line or a game that cannot start
// (also when a scene fails to load later in the run). Never throws.
int runApp(int argc, char** argv, GameTypeRegistration registerGame = nullptr, const LevelOption* level = nullptr);

} // namespace sc
