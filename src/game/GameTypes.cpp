#include "game/GameTypes.h"

namespace sc {
void registerGameTypes(TypeRegistry&) {}
} // namespace sc
