#include "props/FollowPoint.h"

#include "platform/core/GameObject.h"

namespace sc {

// After the frame's movers, so the object is where the part is drawn this frame.
void FollowPoint::place() {
    if (const GameObject* at = point.get()) object().setPosition(at->transformPoint(offset));
}

} // namespace sc
