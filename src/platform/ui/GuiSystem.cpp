/*
 * Paints the collected GUI quads in list order, and gives behaviours a free function that adds to
 * that list through the engine's GuiSystem. The count returned leaves out quads whose texture
 * could not be used.
 */
#include "platform/ui/GuiSystem.h"

#include <cmath>

namespace sc {

int GuiSystem::drawScreen(Engine&, ScreenPainter& p) {
    int drawn = 0;
    for (const GuiDraw::Quad& q : draw_.quads()) {
        if (!p.useTexture(q.texture)) continue;
        ++drawn;
        // Clockwise on screen, whose y points down: the usual rotation turns that way.
        const float a = glm::radians(q.rotationDeg), cs = std::cos(a), sn = std::sin(a);
        // Turns a corner about the pivot. With pivot (0, 0) and 90 degrees, (10, 0) goes to (0,
        // 10), from right of the pivot to below it.
        auto turn = [&](float x, float y) {
            const Vec2 d = Vec2(x, y) - q.pivot;
            return Vec3(q.pivot.x + d.x * cs - d.y * sn, q.pivot.y + d.x * sn + d.y * cs, 0);
        };
        const Rect& r = q.pixels;
        const Vec3 corners[4] = {turn(r.x, r.y), turn(r.xMax(), r.y), turn(r.xMax(), r.yMax()), turn(r.x, r.yMax())};
        p.quad(corners, {0, 0}, {1, 1}, q.color);
    }
    return drawn;
}

void drawTexture(Engine& engine, const Rect& pixels, TextureRef texture, Color color, float rotationDeg, Vec2 pivot) {
    if (GuiSystem* gui = engine.system<GuiSystem>())
        gui->draw().drawTexture(engine, pixels, std::move(texture), color, rotationDeg, pivot);
}

} // namespace sc
