#include "combat/RadarSystem.h"

#include <cmath>
#include <string>

#include "combat/CombatScene.h"
#include "platform/core/Engine.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/UiElement.h"

namespace sc {

Vec2 RadarSystem::cornerFor(AlignmentRadar a, float size, Vec2 offset, Vec2 sceneCorner, int W, int H) {
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    const float halfW = static_cast<float>(W / 2);
    switch (a) {
    case AlignmentRadar::None:
    case AlignmentRadar::LeftTop: return offset;
    case AlignmentRadar::RightTop: return Vec2(w - size, 0) + offset;
    case AlignmentRadar::LeftBot: return Vec2(0, h - size) + offset;
    case AlignmentRadar::RightBot: return Vec2(w - size, h - size) + offset;
    case AlignmentRadar::MiddleTop: return Vec2(halfW - size * 0.5f, 0) + offset;
    case AlignmentRadar::MiddleBot: return Vec2(halfW - size * 0.5f, h - size) + offset;
    }
    // The anchors above already work in screen pixels; only a corner of the scene's own is in
    // design pixels, so only that one is scaled to the screen.
    return {sceneCorner.x * w / 800, sceneCorner.y * h / 480};
}

void RadarSystem::onStart() {
    Scale = 3;
    if (Navtexture.empty() || !Navtexture[0]) {
        logMissing(*this, "Navtexture is empty: the radar draws no blips");
    } else {
        ringGUIWidth = static_cast<float>(Navtexture[0]->width);
        ringGUIHeight = static_cast<float>(Navtexture[0]->height);
    }
    engine().log().write("w   " + std::to_string(ringGUIWidth));
    engine().log().write("w   " + std::to_string(ringGUIHeight));
    // Scaled and anchored like the rest of the HUD: by the design screen's scale, inside the
    // design screen as it sits centred in the window, so it keeps its own free space on any shape.
    const int W = engine().screenWidth(), H = engine().screenHeight();
    const float s = UiElement::designScale(W, H);
    const int dw = static_cast<int>(std::lround(UiElement::designWidth * s));
    const int dh = static_cast<int>(std::lround(UiElement::designHeight * s));
    const Vec2 origin{(static_cast<float>(W) - UiElement::designWidth * s) * 0.5f, (static_cast<float>(H) - UiElement::designHeight * s) * 0.5f};
    Size *= s;
    PositionOffset *= s;
    if (!Player) Player.reset(&object());
    inposition = origin + cornerFor(PositionAlignment, Size, PositionOffset, inposition, dw, dh);
}

Vec2 RadarSystem::ConvertToNavPosition(const Vec3& point) const {
    const GameObject* p = Player.get();
    if (!p) return {0, 0};
    const Vec3 c = p->position();
    const float dx = point.x - c.x, dz = point.z - c.z;
    return {inposition.x + (dx + Size * Scale / 2) / Scale, inposition.y + (Size * Scale / 2 - dz) / Scale};
}

void RadarSystem::DrawNav(const std::vector<GameObject*>& objects, Color color, float rotation, Vec2 pivot) {
    const GameObject* p = Player.get();
    if (!p || Navtexture.empty() || !Navtexture[0]) return;
    const Vec3 c = p->position();
    const float div = Scale < 1 ? 2 : Scale;
    const float w = ringGUIWidth / div, h = ringGUIHeight / div;
    for (const GameObject* o : objects) {
        if (glm::length(o->position() - c) > Distance * Scale) continue;
        const Vec2 at = ConvertToNavPosition(o->position());
        // Past the square's edge a blip would land on the HUD's other controls.
        if (std::abs(at.x - (inposition.x + Size / 2)) > Size / 2 || std::abs(at.y - (inposition.y + Size / 2)) > Size / 2) continue;
        drawTexture(engine(), {at.x - w / 2, at.y - h / 2, w, h}, Navtexture[0], color, rotation, pivot);
    }
}

void RadarSystem::onUpdate() {
    if (const GameObject* with = ShowWith.get()) Show = with->activeInHierarchy();
}

void RadarSystem::onGui() {
    if (!Show || engine().guiEvent() != GuiEvent::Repaint) return;
    const Color color{ColorMult.r, ColorMult.g, ColorMult.b, Alpha};
    const Vec2 centre = inposition + Vec2(Size / 2, Size / 2);
    const GameObject* p = Player.get();
    const float heading = p ? p->eulerAngles().y : 0;
    const float mapTurn = MapRotation ? -heading : 0;
    // The engine's tag lists change only with the scene, so a steady frame searches nothing.
    for (const std::string& tag : EnemyTag) DrawNav(engine().activeWithTag(tag), color, mapTurn, centre);
    if (NavBG) drawTexture(engine(), {inposition.x, inposition.y, Size, Size}, NavBG, color, mapTurn, centre);
    // Turned back by the heading: with the map turning the marker stays upright, with a fixed
    // map it turns with the player.
    const float markerTurn = mapTurn + heading;
    if (NavCompass) {
        const float w = static_cast<float>(NavCompass->width), h = static_cast<float>(NavCompass->height);
        drawTexture(engine(), {centre.x - w / 2, centre.y - h / 2, w, h}, NavCompass, color, markerTurn, centre);
    }
}

} // namespace sc
