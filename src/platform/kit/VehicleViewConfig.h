#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// How the vehicle camera looks at this car: the point it follows and looks at (the car itself
// when empty), the driver's seat view, the fixed front and back views, and the follow distance
// and height.
class VehicleViewConfig : public Component {
public:
    Ref<GameObject> lookAtPoint;
    Ref<GameObject> driverView;
    Ref<GameObject> frontView, backView;
    float viewDistance = 8;
    float viewHeight = 3;

    unsigned needs() const override { return 0; }
};

} // namespace sc
