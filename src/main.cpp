#include "game/GameTypes.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
    // `--level N` plays one of the eight levels of the gameplay scene.
    static const sc::LevelOption levels{"level_number", "GamePlay", 0, 7};
    return sc::runApp(argc, argv, sc::registerGameTypes, &levels);
}
