#pragma once

namespace sc {

class TypeRegistry;

// Registers sound sources and the listener with their fields and operations, so that scene
// files and play scripts can name them.
void registerSoundTypes(TypeRegistry& types);

} // namespace sc
