#pragma once

namespace sc {

class TypeRegistry;

// Registers the vehicle kit (controller, keyboard and touch inputs, telemetry, damage, view
// configuration, camera controller) and the waypoint mover with their fields and operations,
// so that scene files can set them. Safe to call twice.
void registerKitTypes(TypeRegistry& types);

} // namespace sc
