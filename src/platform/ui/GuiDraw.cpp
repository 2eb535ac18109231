/*
 * Collects the frame's GUI quads: a call outside the Repaint event or without a texture leaves the
 * list unchanged.
 */
#include "platform/ui/GuiDraw.h"

#include "platform/core/Engine.h"

namespace sc {

void GuiDraw::drawTexture(const Engine& engine, const Rect& pixels, TextureRef texture, Color color, float rotationDeg,
                          Vec2 pivot) {
    if (engine.guiEvent() != GuiEvent::Repaint || !texture) return;
    quads_.push_back({pixels, std::move(texture), color, rotationDeg, pivot});
}

} // namespace sc
