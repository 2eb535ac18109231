#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/BuildSettings.h"
#include "platform/app/FrameDriver.h"
#include "platform/app/FramePacer.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace sc {

// Runs the engine's frames in a window: polls SDL's events into the engine's Input, sets the
// screen size, runs the frame (drawn by its GlRenderer), shows it, and sleeps out the rest of
// the frame when the target frame rate caps it (FramePacer). Sound goes to the speakers when there are any.
//
// Devices, as the game sees them:
//   keys             by their Input names (A-Z and 0-9 by position, so WASD works on any layout)
//   mouse, touch     the pointer and its primary button (the first finger only)
//   game pads        left stick: "Horizontal" / "Vertical"; right trigger adds to "Vertical"
//                    (throttle), left trigger takes from it (brake); the right stick tilts the
//                    accelerometer; buttons press keys: A Space, B Escape, X LeftShift, Y N,
//                    Back Escape, Start Return, shoulders PageUp / PageDown, d-pad the arrows
//   accelerometer    emulated: the arrow keys and the right stick tilt it (x left/right, z
//                    forward/back), at rest (0, -1, 0); only sent when it changes, so a play
//                    script's `tilt` holds until the player tilts
// and for the player: F1 help, F11 full screen (kept in the stored setting
// "platform.fullscreen"), F12 a screenshot into the pictures folder, closing the window quits.
//
// The driver joins the engine on its first frame: it adds its renderer as an engine server and
// moves the sound system onto the speakers. Destroy the engine before the driver (the renderer
// needs the window's GL context).
class WindowFrameDriver : public FrameDriver {
public:
    struct Options {
        Window::Options window;
        GlRenderer::Settings rendering;
        std::filesystem::path dataDir; // F12 falls back to DATA/screenshots
        bool sound = true;
    };
    static constexpr const char* kFullscreenSetting = "platform.fullscreen";

    // From the build settings' optional "window" {width, height, fullscreen, vsync, msaa,
    // resizable, title}, "rendering" {fog, fogStart, fogEnd, shadows, shadowMapSize,
    // shadowDistance, ambientSky, ambientGround, font} and "audio" {enabled} objects. The title
    // defaults to the display name. An empty `dataDir` means the game's default data folder.
    // Throws BuildSettingsError naming the file and key.
    static Options optionsFor(const BuildSettings& settings, const std::filesystem::path& dataDir = {});

    // Opens the window and builds the renderer; throws WindowError (one line: what to do).
    explicit WindowFrameDriver(Options options);
    ~WindowFrameDriver() override;

    bool frame(Engine& engine) override;
    PlayScript::ScreenshotWriter screenshotWriter() override;

    Window& window() { return *window_; }
    GlRenderer& renderer() { return *renderer_; }
    // The part of the last frame spent waiting for the frame-rate cap.
    double lastWaitSeconds() const { return lastWait_; }

    bool helpShown() const { return helpShown_; }
    void showHelp(bool on);
    static const std::vector<std::string>& helpLines();

    // The Input name of an SDL scancode; "" for keys the game does not know.
    static std::string keyName(int scancode);
    // Where F12 puts screenshots: the user's pictures folder (XDG), else DATA/screenshots.
    static std::filesystem::path screenshotFolder(const std::filesystem::path& dataDir);
    // Takes a screenshot of the next frame into screenshotFolder(); returns its file.
    std::filesystem::path screenshot();

private:
    void attach(Engine& engine);
    void handle(Engine& engine, const SDL_Event& e);
    void key(Engine& engine, const std::string& name, bool down);
    void devices(Engine& engine, double dt);
    void setFullscreen(Engine& engine, bool on);
    Vec2 toPixels(float x, float y) const;

    Options options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> owned_; // until the engine takes it
    GlRenderer* renderer_ = nullptr;
    int preparedScene_ = -2; // the scene the renderer was last readied for
    Engine* engine_ = nullptr;
    bool quit_ = false;
    bool helpShown_ = false;

    std::set<std::string> held_;
    std::set<std::string> padHeld_; // let go when their pad goes away
    bool pointerHeld_ = false;
    long long finger_ = -1;
    std::map<int, SDL_GameController*> pads_;
    float stick_[4] = {0, 0, 0, 0}; // left x, left y, right x, right y
    float triggers_[2] = {0, 0};   // left, right
    Vec3 tilt_{0.0f}, sentAccel_{0, -1, 0};

    FramePacer pacer_;
    std::chrono::steady_clock::time_point lastStart_{};
    bool started_ = false;
    double lastWait_ = 0;
};

} // namespace sc
