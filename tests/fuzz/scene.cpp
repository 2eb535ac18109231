// A scene file with every game type known and the game's own templates at hand.
#include "FuzzSupport.h"
#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

// The engine is built on the first input and shared by the later ones, so each run has to leave it
// empty for the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static sc::Log log;
    static sc::Engine* engine = [] {
        log.setEcho(false);
        auto* e = new sc::Engine(log);
        sc::installPlatform(*e);
        sc::registerGameTypes(e->types());
        e->setAssetRoot(STILTCAR_SOURCE_ASSETS);
        return e;
    }();
    try {
        sc::loadSceneFile(*engine, sc::fuzz::writeFile("scene.json", sc::fuzz::text(data, size)));
        engine->frame();
    } catch (const sc::SceneError&) {
    }
    // Reached after a SceneError too, since the catch above swallows it, so objects made before
    // the error do not stay.
    engine->clearScene();
    return 0;
}
