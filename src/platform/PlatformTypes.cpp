/*
 * Defines the platform's registration hooks with empty bodies, so calling them changes nothing.
 */
#include "platform/PlatformTypes.h"

#include "platform/Engine.h"

namespace sc {

void registerPlatformTypes(TypeRegistry&) {}

void addPlatformSystems(Engine&) {}

} // namespace sc
