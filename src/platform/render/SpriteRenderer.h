#pragma once
#include <cstddef>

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

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

private:
    friend class RenderLists;
    std::size_t listSlot_ = ~std::size_t(0); // where it sits in the engine's list of live sprites
};

} // namespace sc
