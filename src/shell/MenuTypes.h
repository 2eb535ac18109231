#pragma once

namespace sc {

class TypeRegistry;

// The screens before play: main menu, vehicle picker, mission, level and scene pickers.
void registerMenuTypes(TypeRegistry& types);

} // namespace sc
