#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// The zoom of the aiming view, worked by the HUD's zoom scroll bar: 0 is the view's wide field,
// 1 its narrowest. A slow-motion shot puts the bar back to 0.
class AimZoom : public Behaviour {
public:
    Ref<GameObject> view;
    float wideFieldOfView = 60;
    float narrowFieldOfView = 25;

    void Zoom(float amount);
    unsigned needs() const override { return 0; }
};

} // namespace sc
