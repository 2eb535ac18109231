#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Image.h"

namespace sc {

// Draws the scene with OpenGL 3.3 core, as an engine server: in render() every enabled camera
// by depth (lowest first), then the UI kit's elements over the 3D view; in endFrame() the GUI
// pass's draw list, the help overlay, and any screenshots asked for in this frame.
//
// The look: flat-shaded low-poly meshes (box, cylinder, capsule, sphere, plane, quad) in their
// first material's colour, main texture and emission (keyword "_EMISSION" with the emission
// colour); the first live directional light with hemisphere ambient light and a shadow map
// around the camera; linear fog into the camera's background colour; soft particle billboards;
// world sprites. The UI is scaled from the 800 × 480 design screen as UiElement places it.
// Shaders are one source each for GLSL 3.30 and GLSL ES 3.00, told apart by a prefix.
//
// Choices: a scene without a directional light has ambient light only; a camera always clears
// to its background colour (sky and solid alike); a renderer without materials is white; a
// material whose colour alpha is below 1 is blended, drawn back to front after the opaque
// ones; an unknown mesh name draws a box and is logged once; a button's image is tinted by the
// button's current colour, and a button without an image gets the built-in "button" look.
//
// Needs a current GL context in the thread that calls it, for its whole life.
class GlRenderer : public EngineSystem {
public:
    struct Settings {
        Color ambientSky{0.46f, 0.49f, 0.56f, 1};
        Color ambientGround{0.30f, 0.28f, 0.26f, 1};
        bool fog = true;
        float fogStart = 80, fogEnd = 400; // metres from the camera
        bool shadows = true;
        int shadowMapSize = 2048;
        float shadowDistance = 70; // the side of the shadowed square around the view, metres
        std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    };

    struct Stats {
        int cameras = 0, meshes = 0, particles = 0, sprites = 0, uiElements = 0, texts = 0, guiQuads = 0;
        int drawCalls = 0;
    };

    enum class Dialect { Glsl330, GlslEs300 };
    // A shader stage's source in that dialect: the version line (and default precisions for ES)
    // then the body, which is the same for both.
    static std::string shaderSource(Dialect dialect, std::string_view body);
    // Compiles and links every program of the renderer in that dialect on the current context;
    // "" or the compiler's messages.
    static std::string checkShaders(Dialect dialect);

    // Throws std::runtime_error when the shaders cannot be built. `contextLife` dies with the
    // GL context; when it is gone GL objects are left to the context's end.
    explicit GlRenderer(Settings settings, std::weak_ptr<const bool> contextLife = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void render(Engine& engine) override;
    void endFrame(Engine& engine) override;

    // Lines drawn in a panel over everything (the help overlay); none when empty.
    void setOverlay(std::vector<std::string> lines);
    bool hasOverlay() const;
    // Writes the frame being drawn to a PNG at its end, and logs where (or why not).
    void captureFrame(std::filesystem::path file);
    // The pixels drawn so far into the window's back buffer (before the swap).
    Image readPixels(int width, int height) const;

    const Stats& stats() const;
    const Settings& settings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sc
