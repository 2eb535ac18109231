/*
 * Draws the crosshair texture during the GUI repaint, after onUpdate has let the ShowWith object,
 * if one is set, decide whether it shows.
 */
#include "combat/Indicator.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/GuiSystem.h"

namespace sc {

void Indicator::onUpdate() {
    if (const GameObject* with = ShowWith.get()) Show = with->activeInHierarchy();
}

void Indicator::onGui() {
    if (!Show || !Crosshair || engine().guiEvent() != GuiEvent::Repaint) return;
    const int W = engine().screenWidth(), H = engine().screenHeight();
    const float side = static_cast<float>(H) / 15;
    const float x = static_cast<float>(W / 2 - Crosshair->width / 2 + cxx);
    // For a screen 1080 pixels high and a texture of 64, the square's side is 72 and its top lies
    // at 540 - 64 = 476, before cyy.
    const float y = static_cast<float>(H / 2 - Crosshair->height + cyy);
    drawTexture(engine(), {x, y, side, side}, Crosshair);
}

} // namespace sc
