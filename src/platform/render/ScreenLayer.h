#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/core/Resources.h"

namespace sc {

// The screen 2D layers are laid out on (800 × 480 pixels) and its scale on a real screen of
// w × h pixels: the largest that fits, keeping its proportions.
inline constexpr float kDesignWidth = 800, kDesignHeight = 480;
float designScale(int screenWidth, int screenHeight);

// How a layer draws: in screen pixels with the origin at the top left, with one texture at a
// time. The renderer gives one to each layer while it draws.
class ScreenPainter {
public:
    // The screen's size in pixels (at least 1 × 1).
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // The texture the next shapes use; false, and nothing changes, when `texture` is empty or
    // cannot be loaded.
    virtual bool useTexture(const TextureRef& texture) = 0;
    // Plain white: the shapes take their colour only.
    virtual void usePlain() = 0;
    // One of the game's looks or, failing that, the renderer's own ("button").
    virtual void useBuiltin(const std::string& name) = 0;

    virtual void rect(const Rect& r, Vec2 uv0, Vec2 uv1, Color color) = 0;
    // Corners in order top-left, top-right, bottom-right, bottom-left.
    virtual void quad(const Vec3 (&corners)[4], Vec2 uv0, Vec2 uv1, Color color) = 0;
    // The texture stretched over the rectangle, its corners (its slice × `scale`) kept square.
    virtual void sliced(const Rect& r, Color color, float scale) = 0;
    // `amount` (0..1) of a full turn clockwise from the top, as a fan filling the rectangle.
    virtual void radial(const Rect& r, float amount, Color color) = 0;
    // Text in `pixels`-high type, wrapped at the box's width and placed in it by `column`
    // (0 left, 1 centre, 2 right) and `row` (0 top, 1 middle, 2 bottom).
    virtual void text(const Rect& box, const std::string& text, int pixels, int column, int row, Color color) = 0;

protected:
    ~ScreenPainter() = default;
};

// Something a room above the renderer draws over the 3D view (the UI kit, the GUI pass).
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    // Draws the layer; returns how many elements it drew, for the renderer's counts.
    virtual int drawScreen(Engine& engine, ScreenPainter& painter) = 0;
    // The type sizes, in screen pixels, that its texts take on a screen of that size, hidden
    // ones too, so that the renderer readies their fonts before they show.
    virtual void textSizes(Engine& engine, int screenWidth, int screenHeight, std::vector<int>& pixels) {
        (void)engine, (void)screenWidth, (void)screenHeight, (void)pixels;
    }
};

// The engine's screen layers, in the order added. Those over the scene are drawn right after
// the cameras; those over the frame at its end, after the GUI pass (whose drawing they show).
class ScreenLayers : public EngineSystem {
public:
    enum class Stage { OverScene, OverFrame };

    // The engine's list; one is added the first time it is asked for.
    static ScreenLayers& of(Engine& engine);

    // The layer must live as long as the engine (an engine system does).
    void add(ScreenLayer& layer, Stage stage);
    const std::vector<ScreenLayer*>& at(Stage stage) const {
        return stage == Stage::OverScene ? overScene_ : overFrame_;
    }

private:
    std::vector<ScreenLayer*> overScene_, overFrame_;
};

} // namespace sc
