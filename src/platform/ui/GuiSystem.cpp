#include "platform/ui/GuiSystem.h"

namespace sc {

void drawTexture(Engine& engine, const Rect& pixels, TextureRef texture, Color color, float rotationDeg, Vec2 pivot) {
    if (GuiSystem* gui = engine.system<GuiSystem>())
        gui->draw().drawTexture(engine, pixels, std::move(texture), color, rotationDeg, pivot);
}

} // namespace sc
