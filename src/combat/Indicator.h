#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// The crosshair, drawn in the GUI pass near the centre of the screen in a square of a
// fifteenth of the screen's height, moved by (cxx, cyy) pixels.
class Indicator : public Behaviour {
public:
    TextureRef Crosshair;
    std::int32_t cxx = 0, cyy = 0;
    Vec2 focus{0.0f};
    // Drawn only while set; when `ShowWith` is set it follows whether that object is active, so
    // the crosshair goes with the HUD group it names.
    bool Show = true;
    Ref<GameObject> ShowWith;

    void onUpdate() override;
    void onGui() override;
    unsigned needs() const override { return NeedsUpdate | NeedsGui; }
};

} // namespace sc
