#pragma once
#include "platform/core/Engine.h"
#include "platform/ui/GuiDraw.h"

namespace sc {

// Keeps the GUI pass's draw list. It is emptied at the start of every frame and filled by the
// GUI pass, which comes after render(); a renderer draws it over the frame in its endFrame.
class GuiSystem : public EngineSystem {
public:
    GuiDraw& draw() { return draw_; }
    const GuiDraw& draw() const { return draw_; }

    void beginFrame(Engine&) override { draw_.clear(); }

private:
    GuiDraw draw_;
};

// Draws into the engine's GUI list (nothing when it has no GuiSystem); see GuiDraw.
void drawTexture(Engine& engine, const Rect& pixels, TextureRef texture, Color color = {}, float rotationDeg = 0,
                 Vec2 pivot = {});

} // namespace sc
