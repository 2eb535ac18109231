#pragma once

namespace sc {

class TypeRegistry;

// Registers the animation players with their fields and operations, so that scene
// files and play scripts can name them.
void registerCoreTypes(TypeRegistry& types);

} // namespace sc
