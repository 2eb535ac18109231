#pragma once

namespace sc {

class TypeRegistry;

// Registers every behaviour of the game, with its fields, operations and shared fields under
// their exact names, so that scene files and play scripts can name them.
void registerGameTypes(TypeRegistry& types);

} // namespace sc
