#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

namespace sc {

// A picture drawn in the world on the object's x/y plane, centred on the object.
class SpriteRenderer : public Component {
public:
    TextureRef sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100; // texture pixels per metre

    unsigned needs() const override { return 0; }
};

} // namespace sc
