#pragma once

namespace sc {

class TypeRegistry;

// Registers the level-play behaviours of the gameplay scene: the dialog controller, the level
// timer, the level set-up and the briefing starters, with their shared fields.
void registerLevelTypes(TypeRegistry& types);

} // namespace sc
