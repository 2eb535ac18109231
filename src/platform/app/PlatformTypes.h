#pragma once

namespace sc {

class TypeRegistry;
class Engine;

// Registers every platform component type (cameras, renderers, sound, UI, physics...) so that
// scene files and play scripts can name them and their fields.
void registerPlatformTypes(TypeRegistry& types);

// Adds the platform's headless servers (sound recorder, UI input) to a new engine.
void addPlatformSystems(Engine& engine);

} // namespace sc
