/*
 * Moves the arrow between two local positions read once in onStart, so shifting the end marker
 * later changes nothing.
 */
#include "parking/EnableParkingArrow_ggegone.h"

#include "platform/core/GameObject.h"

namespace sc {

void EnableParkingArrow_ggegone::onStart() {
    if (GameObject* a = childTransform.get()) posA = a->localPosition();
    if (GameObject* b = transformB.get()) posB = b->localPosition();
    nextPos = posB;
}

void EnableParkingArrow_ggegone::onUpdate() {
    GameObject* arrow = childTransform.get();
    if (!arrow) return;
    const Vec3 at = moveTowards(arrow->localPosition(), nextPos, sspeed * deltaTime());
    arrow->setLocalPosition(at);
    // With ends at 0 and 2, the arrow heading for 2 turns at about 1.9.
    if (glm::length(at - nextPos) <= kTurn) nextPos = glm::length(nextPos - posA) >= 1e-5f ? posA : posB;
}

} // namespace sc
