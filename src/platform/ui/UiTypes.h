#pragma once

namespace sc {

class TypeRegistry;

// Registers the UI elements and the position tween with their fields and operations, so that scene
// files and play scripts can name them.
void registerUiTypes(TypeRegistry& types);

} // namespace sc
