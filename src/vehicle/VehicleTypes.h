#pragma once

namespace sc {

class TypeRegistry;

// Registers the player-vehicle behaviours: the follow camera, the force-driven controls and
// nitro, damage, health and pick-ups, the free-drive car and the boat.
void registerVehicleTypes(TypeRegistry& types);

} // namespace sc
