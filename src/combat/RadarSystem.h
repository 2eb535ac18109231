#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

enum class AlignmentRadar { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4, MiddleTop = 5, MiddleBot = 6 };

// A square radar drawn in the GUI pass at an anchor of the screen: a blip for every object with
// one of `EnemyTag` within `Distance` × `Scale` of the player, the player at the centre, world
// +x to the right and +z up; with `MapRotation` the map turns so the player's heading points up.
class RadarSystem : public Behaviour {
public:
    Vec2 inposition{0.0f};
    float Size = 400;
    float Distance = 100;
    float Alpha = 0.5f;
    std::vector<TextureRef> Navtexture;
    std::vector<std::string> EnemyTag;
    TextureRef NavCompass;
    TextureRef NavBG;
    Vec2 PositionOffset{0.0f};
    float Scale = 1;
    AlignmentRadar PositionAlignment = AlignmentRadar::None;
    bool MapRotation = false;
    Ref<GameObject> Player;
    bool Show = true;
    // When set, `Show` follows whether this object is active: the radar belongs to the HUD
    // group it names and goes with it when a shot or a dialog clears the HUD.
    Ref<GameObject> ShowWith;
    Color ColorMult;
    float ringGUIWidth = 0, ringGUIHeight = 0;
    std::vector<float> list;

    // The top-left corner of a square of side `size` (screen pixels) anchored on a W × H screen,
    // moved by `offset` (screen pixels). A corner the scene set itself (`sceneCorner`, any value
    // outside the table) is in pixels of the 800 × 480 design screen and is scaled, once.
    static Vec2 cornerFor(AlignmentRadar a, float size, Vec2 offset, Vec2 sceneCorner, int W, int H);
    // Where a world point shows on the radar, in GUI pixels; (0, 0) without a player.
    Vec2 ConvertToNavPosition(const Vec3& point) const;

    void onStart() override;
    void onUpdate() override;
    void onGui() override;
    unsigned needs() const override { return NeedsUpdate | NeedsGui; }

private:
    void DrawNav(const std::vector<GameObject*>& objects, Color color, float rotation, Vec2 pivot);
};

} // namespace sc
