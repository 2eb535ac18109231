#include "game/GameTypes.h"

#include "platform/TypeRegistry.h"

namespace sc {

void registerGameTypes(TypeRegistry&) {}

} // namespace sc
