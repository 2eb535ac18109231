#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/core/Resources.h"

namespace sc {

class Engine;

// What the GUI pass draws in one frame: textures in screen rectangles, in the order drawn.
// Behaviours draw from onGui; since onGui runs once per GUI event, only the Repaint event's
// calls are kept, so every frame holds each drawing once.
class GuiDraw {
public:
    struct Quad {
        Rect pixels; // screen pixels, origin at the top left
        TextureRef texture;
        Color color;
        float rotationDeg = 0; // clockwise on screen, about `pivot`
        Vec2 pivot{0.0f};      // screen pixels
    };

    // Adds a quad during the Repaint event; a call without a texture is ignored.
    void drawTexture(const Engine& engine, const Rect& pixels, TextureRef texture, Color color = {},
                     float rotationDeg = 0, Vec2 pivot = {});
    const std::vector<Quad>& quads() const { return quads_; }
    void clear() { quads_.clear(); }

private:
    std::vector<Quad> quads_;
};

} // namespace sc
