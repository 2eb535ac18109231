// A template file, loaded into a fresh engine each time (prototypes stay for an engine's life).
#include "FuzzSupport.h"
#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sc::Log log;
    log.setEcho(false);
    sc::Engine engine(log);
    sc::installPlatform(engine);
    sc::registerGameTypes(engine.types());
    engine.setAssetRoot(STILTCAR_SOURCE_ASSETS);
    try {
        sc::GameObject& root = sc::loadTemplateFile(engine, sc::fuzz::writeFile("templates/Fuzzed.json", sc::fuzz::text(data, size)));
        engine.instantiate(root, nullptr);
        engine.frame();
    } catch (const sc::SceneError&) {
    }
    return 0;
}
