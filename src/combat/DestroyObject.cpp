/*
 * Schedules its object's removal once, when the behaviour starts.
 */
#include "combat/DestroyObject.h"

#include "platform/core/Engine.h"

namespace sc {

void DestroyObject::onStart() { engine().destroy(&object(), lifeTime); }

} // namespace sc
