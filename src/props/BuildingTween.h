#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

// A pulse of its "Sprites" child: it grows to `maxSize` and shrinks back, once per Tween().
class BuildingTween : public Behaviour {
public:
    float tweenSpeed = 0.02f, size = 1, initSize = 1, maxSize = 1.1f;
    bool tweenb = false, scaleUpb = false;
    Ref<GameObject> sprites;

    void Tween();
    void onStart() override;
    void onFixedUpdate() override;
    unsigned needs() const override { return NeedsFixedUpdate; }
};

} // namespace sc
