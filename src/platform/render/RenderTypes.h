#pragma once

namespace sc {

class TypeRegistry;

// Registers cameras, mesh and sprite renderers, lights and particle emitters with their fields and operations, so that scene
// files and play scripts can name them.
void registerRenderTypes(TypeRegistry& types);

} // namespace sc
