#pragma once

namespace sc {

class TypeRegistry;

// Registers the player-vehicle behaviours: for now the follow camera.
void registerVehicleTypes(TypeRegistry& types);

} // namespace sc
