/*
 * Steps `size` in fixed updates until it passes `maxSize`, then back down until it falls below
 * `initSize`, where it is clamped and `tweenb` ends the pulse.
 */
#include "props/BuildingTween.h"

#include "platform/core/GameObject.h"

namespace sc {

void BuildingTween::onStart() { sprites.reset(object().findChild("Sprites")); }

// A call during a pulse does not reset `size`: it grows again from where it is.
void BuildingTween::Tween() {
    tweenb = true;
    scaleUpb = true;
}

void BuildingTween::onFixedUpdate() {
    if (!tweenb) return;
    size += scaleUpb ? tweenSpeed : -tweenSpeed;
    if (size > maxSize) scaleUpb = false;
    if (size < initSize) {
        tweenb = false;
        size = initSize;
    }
    if (sprites) sprites->setLocalScale(Vec3(size, size, 1));
}

} // namespace sc
