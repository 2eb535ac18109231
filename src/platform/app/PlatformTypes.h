#pragma once

namespace sc {

class TypeRegistry;
class Engine;

// Registers every platform component type (cameras, renderers, sound, UI, physics, the vehicle
// kit...) so that scene files and play scripts can name them and their fields. Each room
// registers its own; this calls them all.
void registerPlatformTypes(TypeRegistry& types);

// Adds the platform's headless servers (input first, so that every other one sees the frame's
// input; sound, the UI kit, physics, the ads stand-in) to an engine.
void addPlatformSystems(Engine& engine);

// Both: what a new engine needs to run the game's scenes. The core knows none of the rooms, so
// whoever makes an engine (the app, a test, a benchmark) installs them.
void installPlatform(Engine& engine);

} // namespace sc
