#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sc {

// A light source; the renderer reads it, nothing here lights anything.
class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };

    // Not "type": a scene file's component entry uses that key for the component's own type.
    Type lightType = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;     // metres, for point and spot lights
    float spotAngle = 30; // degrees, full cone
    bool shadows = false;

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
