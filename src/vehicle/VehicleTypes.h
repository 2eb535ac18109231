#pragma once

namespace sc {

class TypeRegistry;

// Registers the player-vehicle behaviours: the follow camera, the force-driven controls and
// nitro, damage, health and pick-ups, the free-drive car and the boat.
void registerVehicleTypes(TypeRegistry& types);
// The smoke, dust and sparks every car template carries; part of the above, and on its own for
// worlds that build cars without the rest.
void registerVehicleEffects(TypeRegistry& types);

} // namespace sc
