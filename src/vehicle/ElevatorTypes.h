#pragma once

namespace sc {

class TypeRegistry;

// Registers the elevating car (its controller, the seven part movers and the raised-driving
// limits) and the in-level cameras (view buttons, stunt volume, spinning mount) with their
// fields, operations and timed sequences under their exact names.
void registerElevatorTypes(TypeRegistry& types);

} // namespace sc
