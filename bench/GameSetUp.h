#pragma once
#include <filesystem>

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ProceduralAssets.h"

// An engine set up as the executable sets it up headless: the platform's and the game's types,
// the packaged assets and the built-in sprites and sounds that scenes name.
inline void setUpAsTheGame(sc::Log& log, sc::Engine& engine) {
    log.setEcho(false);
    sc::installPlatform(engine);
    sc::registerGameTypes(engine.types());
    const std::filesystem::path root = STILTCAR_SOURCE_ASSETS;
    engine.setAssetRoot(root);
    engine.resources().load(root);
    sc::ProceduralAssets::addBuiltins(engine.resources());
}
