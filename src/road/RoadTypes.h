#pragma once

namespace sc {

class TypeRegistry;

// Registers the road world: path followers, traffic and signals, enemy elevating cars, railway
// gates, police and the fuel warning.
void registerRoadTypes(TypeRegistry& types);

} // namespace sc
