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
// by depth (lowest first), then the screen layers over the scene (the UI kit's elements); in
// endFrame() the screen layers over the frame (the GUI pass's draw list), the help overlay, and
// any screenshots asked for in this frame. The rooms above register those layers (ScreenLayers).
// Both stages' shapes are read at those moments and drawn at the frame's end: where the view is
// drawn off screen (at a scaled render, or always in a window made without a depth buffer, as for
// a software renderer) into a picture of the window's size, in which only the places whose shapes changed since the
// last frame are drawn again, laid over the stretched 3D view in the same pass (where no shape
// lies, the view is stretched alone).
//
// The look: flat-shaded low-poly meshes (ProceduralMesh's shapes), each part in its material
// (colour, main texture, emission with the keyword "_EMISSION"); the first live directional
// light with hemisphere ambient light and a shadow map around the camera; up to 8 point and spot
// lights a frame (the nearest the view sees), at most 4 on each object; under a Sky camera a
// sky that fades from a haze at the horizon into the background colour, with the sun, and
// linear fog into that haze (into the background colour under a Solid camera); soft particle
// billboards; world sprites. The overlay is scaled from the 800 × 480 design screen, as the UI
// is.
//
// A frame reads the engine's lists of live drawables (RenderLists, one per type, kept current
// by the components as they go live and stop) into flat draw lists kept between frames, without
// walking the scene tree; world matrices are kept on each MeshRenderer until its placement
// changes. Repeated parts, blended ones too, are drawn
// instanced, and what the view (or the shadow map) cannot see is left out. A new scene's meshes
// and textures, inactive objects' too, are uploaded in its first frame.
// Shaders are one source each for GLSL 3.30 and GLSL ES 3.00, told apart by a prefix.
//
// Choices: a scene without a directional light has ambient light only; a camera always clears
// to its background colour (sky and solid alike); a renderer without materials is white; a
// material whose colour alpha is below 1 is blended, after the opaque ones, back to front
// within each group of like parts; an unknown mesh name draws a box and is logged once.
//
// Needs a current GL context in the thread that calls it, for its whole life.
class GlRenderer : public EngineSystem {
public:
    // How much of the machine the look may take: Low halves the shadow map (at most 1024), draws
    // the 3D view at three quarters of the window's size at most, reads one mip level of a
    // texture a pixel, the HUD's pictures without mip levels, and leaves the shadows of small
    // parts (lamps, bumpers, wheels: those of the bodies they sit on cover them) out; Lowest is
    // Low with the 3D view at half the window's size and no shadows, for a software renderer
    // with few cores to draw on; High takes the settings as they are; Auto picks from the GL
    // renderer's name and the cores.
    enum class Quality { Auto, Lowest, Low, High };

    struct Settings {
        Quality quality = Quality::Auto;
        float renderScale = 1; // the 3D view drawn at this part of the window's size (0.25..1), then stretched
        Color ambientSky{0.46f, 0.49f, 0.56f, 1};
        Color ambientGround{0.30f, 0.28f, 0.26f, 1};
        bool fog = true;
        float fogStart = 80, fogEnd = 400; // metres from the camera
        bool shadows = true;
        int shadowMapSize = 2048;
        float shadowDistance = 70; // the side of the shadowed square around the view, metres
        float minCasterRadius = 0; // parts smaller than this (bounding radius, metres) cast no shadow
        std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    };

    struct Stats {
        // uiElements: what the layers over the scene drew; guiQuads: those over the frame.
        int cameras = 0, meshes = 0, particles = 0, sprites = 0, uiElements = 0, texts = 0, guiQuads = 0;
        int drawCalls = 0;
        int instances = 0; // parts drawn in the views (the shadow map's not counted)
        int hudPixels = 0; // of the HUD picture, drawn again (at a scaled render)
    };

    // A software renderer drawing on at most this many cores gets Lowest.
    static constexpr int kFewCores = 4;
    // Lowest for software renderers with at most kFewCores `cores` to draw on, Low for the other
    // software renderers and low-end mobile GPUs, High for the rest.
    static Quality qualityFor(std::string_view glRenderer, int cores);
    // The cores a software renderer can draw on here: those this process may run on (fewer when
    // LP_NUM_THREADS limits Mesa's software renderer to fewer threads), at least 1.
    static int drawingCores();
    // The settings with the quality applied (Auto resolved with qualityFor); the result's
    // quality is Lowest, Low or High.
    static Settings withQuality(Settings settings, std::string_view glRenderer, int cores);
    // "auto", "lowest", "low", "high"; false for another word.
    static bool parseQuality(std::string_view word, Quality& out);
    // The word parseQuality reads as that quality.
    static const char* qualityName(Quality quality);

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
    // Readies a scene just loaded before its first frame: its meshes and textures go up, and
    // where the view is drawn off screen it is drawn once there with nothing left out, with and
    // without lamps, and its screen panels and the pass over the window once each, small,
    // so that the driver builds its programs for every look now, while the old screen still
    // shows, rather than in the frames of play. Then the window's hidden buffer
    // is drawn in (call it after the swap; the next frame covers it all); else it is untouched.
    void prepare(Engine& engine);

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
