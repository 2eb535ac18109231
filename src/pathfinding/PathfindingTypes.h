#pragma once

namespace sc {

class TypeRegistry;

// The grid, its search and the walkers that use it.
void registerPathfindingTypes(TypeRegistry& types);

} // namespace sc
