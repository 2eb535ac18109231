#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/Image.h"

struct SDL_Window;

namespace sc {

// A window that cannot be opened (no display, no OpenGL 3.3); one line that says what to do.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game's window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy),
// current on the thread that made it.
class Window {
public:
    struct Options {
        std::string title = "Stiltcar";
        int width = 1280, height = 720;
        bool fullscreen = false; // the desktop's size, without a mode change
        bool vsync = true;
        bool resizable = true;
        // Samples a pixel; 0 or 1 for none; -1: 4 on a GPU, none on a software rasterizer,
        // which would spend half its time on them.
        int msaa = -1;
        Image icon;              // none when empty
    };

    // Throws WindowError.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // Lives as long as the GL context: whoever keeps GL objects checks it before deleting them.
    std::weak_ptr<const bool> contextToken() const { return contextLife_; }

    // The size in pixels that GL draws into: in full screen, what the display system granted.
    int drawableWidth() const;
    int drawableHeight() const;
    // The size in the units of mouse events.
    int width() const;
    int height() const;

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    // In full screen, asks the display system what size the window really has (without a window
    // manager it keeps its old size), so that the picture fits the window it is drawn into.
    void refreshGrantedSize();
    bool vsync() const { return vsync_; }
    void setVsync(bool on);
    void setTitle(const std::string& title);
    void setIcon(const Image& icon);
    // The GL renderer's name ("llvmpipe ...", a GPU's name).
    std::string glRenderer() const;

    void swap();

    // Samples a pixel of the window (0 without multisampling).
    int samples() const { return samples_; }

private:
    // Makes the window and its context; "" or why not.
    std::string create(const Options& o, int samples, bool depth);
    void destroy();

    SDL_Window* window_ = nullptr;
    int samples_ = 0;
    void* context_ = nullptr;
    std::shared_ptr<const bool> contextLife_;
    bool fullscreen_ = false;
    int grantedWidth_ = 0, grantedHeight_ = 0; // 0: SDL's own size holds
    bool vsync_ = false;
    bool videoUp_ = false;
};

} // namespace sc
