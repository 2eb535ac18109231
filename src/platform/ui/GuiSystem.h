#pragma once
#include "platform/core/Engine.h"
#include "platform/render/ScreenLayer.h"
#include "platform/ui/GuiDraw.h"

namespace sc {

// Keeps the GUI pass's draw list. It is emptied at the start of every frame and filled by the
// GUI pass, which comes after render(); as a screen layer over the frame, the renderer draws
// it in its endFrame (a quad whose texture cannot be loaded is left out).
class GuiSystem : public EngineSystem, public ScreenLayer {
public:
    GuiDraw& draw() { return draw_; }
    const GuiDraw& draw() const { return draw_; }

    void beginFrame(Engine&) override { draw_.clear(); }
    int drawScreen(Engine& engine, ScreenPainter& painter) override;

private:
    GuiDraw draw_;
};

// Draws into the engine's GUI list (nothing when it has no GuiSystem); see GuiDraw.
void drawTexture(Engine& engine, const Rect& pixels, TextureRef texture, Color color = {}, float rotationDeg = 0,
                 Vec2 pivot = {});

} // namespace sc
