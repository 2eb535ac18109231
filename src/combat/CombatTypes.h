#pragma once

namespace sc {

class TypeRegistry;

// The weapons, projectiles, enemies and overlays of the combat levels.
void registerCombatTypes(TypeRegistry& types);

} // namespace sc
