/*
 * Prepares an engine by calling the registration functions of the separate parts: component types
 * go into its registry, systems into the engine itself.
 */
#include "platform/app/PlatformTypes.h"

#include "platform/audio/SoundTypes.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderTypes.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/SdkTypes.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace sc {

void registerPlatformTypes(TypeRegistry& types) {
    registerRenderTypes(types);
    registerSoundTypes(types);
    registerUiTypes(types);
    registerCoreTypes(types);
    registerPhysicsTypes(types);
    registerKitTypes(types);
    registerSdkTypes(types);
}

void addPlatformSystems(Engine& engine) {
    // Called only for its effect: input has to be there before the systems below.
    Input::of(engine);
    // A sound system that the engine already has is kept, so a caller can add its own first.
    if (!engine.system<SoundSystem>()) engine.addSystem(std::make_unique<SoundSystem>());
    addUiSystems(engine);
    addPhysicsSystem(engine);
    AdsSdk::of(engine); // with the logging backend until a real one is installed
}

void installPlatform(Engine& engine) {
    registerPlatformTypes(engine.types());
    addPlatformSystems(engine);
}

} // namespace sc
