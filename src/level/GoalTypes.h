#pragma once

namespace sc {

class TypeRegistry;

// Registers the goal triggers of a level (finish blocks and their sound, the mission-complete
// volume, the delivery yard, the last-enemy watcher) with their fields, operations and timed
// sequences under their exact names.
void registerGoalTypes(TypeRegistry& types);

} // namespace sc
