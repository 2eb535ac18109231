/*
 * Turns a mover's velocity into a displacement in proportion to the elapsed time.
 */
#include "platform/kit/VectorMover.h"

#include "platform/core/GameObject.h"

namespace sc {

void VectorMover::advance(float seconds) { object().translate(velocity() * seconds); }

void VectorMover::onUpdate() { advance(deltaTime()); }

} // namespace sc
