/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps its size, vsync and full-screen
 * state. The constructor starts SDL's video, then calls `create` with ever simpler settings until
 * one attempt succeeds; `create` and `destroy` work as a pair, so a window can be dropped and made
 * again during construction. The size getters prefer the size granted in full screen, which
 * `refreshGrantedSize` stores, and otherwise ask SDL.
 */
#include "platform/render/Window.h"

#include <cstdlib>

#include <epoxy/gl.h>
#include <SDL.h>

#include "platform/render/GrantedWindowSize.h"

namespace sc {

namespace {

constexpr const char* kHeadlessHint = "; run with --headless to play without a window";

// A variable that is set but empty counts as unset, so DISPLAY="" is the same as no display.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// DISPLAY is named before WAYLAND_DISPLAY: with DISPLAY=:1 the text reads `the display ":1" cannot
// be reached`, and with neither set no name appears.
std::string unreachable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const std::string which = x && *x ? std::string(" \"") + x + "\"" : w && *w ? std::string(" \"") + w + "\"" : "";
    return "cannot open a window: the display" + which + " cannot be reached" + kHeadlessHint;
}

} // namespace

Window::Window(const Options& o) {
    // Without a display SDL would fall back to drawing off screen, where nobody sees the game.
    // Asked for by name (SDL_VIDEODRIVER), any of its drivers is fine.
    const bool named = set("SDL_VIDEODRIVER");
    if (!named && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) throw WindowError(std::string("cannot open a window: there is no display (DISPLAY is not set)") + kHeadlessHint);
    // Set before any window exists, because SDL reads the hint while it creates an X11 window; "0"
    // stops it from asking the compositor to step aside.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError(std::string("cannot open a window: ") + SDL_GetError() + kHeadlessHint);
    videoUp_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Starting video can succeed on one of these drivers although DISPLAY is set, when the display
    // behind it does not answer, so success above is not proof of a visible window.
    if (!named && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError(unreachable());
    }

    // With -1 the first attempt uses 4 samples and the second 0. A request of 0 or 1 gets a single
    // attempt, since `create` treats both as no multisampling.
    const int wanted = o.msaa < 0 ? 4 : o.msaa;
    std::string why = create(o, wanted, true);
    if (!why.empty() && wanted > 1) why = create(o, 0, true); // some drivers have no multisampled visuals
    if (why.empty()) {
        // Asking for the name needs a current context, which a successful `create` leaves behind.
        const std::string r = glRenderer();
        if (r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
            r.find("swrast") != std::string::npos) {
            // A software renderer draws the 3D view off screen, so the window needs no depth
            // buffer, and its pass over the window takes the driver's fast path for plain copies
            // only without one.
            const int samples = o.msaa < 0 ? 0 : samples_;
            // The pixel format is fixed when a window is made, so dropping the depth buffer takes
            // a new window. An explicit request carries over what the first round achieved: 8 that
            // had to fall back to 0 stays 0 here.
            destroy();
            why = create(o, samples, false);
            if (!why.empty() && samples > 1) why = create(o, 0, false);
            if (!why.empty()) why = create(o, 0, true); // no visual without one: as before
        }
    }
    if (!why.empty()) {
        // A constructor that throws never reaches the destructor, so video is shut down here; a
        // failed `create` has already left no window or context.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoUp_ = false;
        throw WindowError(why + kHeadlessHint);
    }
    // Made only once the final context stands, so the rebuild above cannot expire a token that
    // somebody holds.
    contextLife_ = std::make_shared<const bool>(true);
    setVsync(o.vsync);
    if (!o.icon.empty()) setIcon(o.icon);
}

// On failure both handles are null again, which lets the constructor simply call it once more with
// other settings. The attributes come first because SDL chooses the pixel format from them when it
// creates the window.
std::string Window::create(const Options& o, int samples, bool depth) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Each side falls back by itself: 0 x 600 opens as 1280 x 600.
    const int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
    fullscreen_ = o.fullscreen;
    // Reads `fullscreen_`, so it has to follow the assignment above.
    refreshGrantedSize();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = std::string("cannot start OpenGL 3.3 in the window: ") + SDL_GetError();
        destroy();
        return why;
    }
    SDL_GL_MakeCurrent(window_, context_);
    samples_ = samples > 1 ? samples : 0;
    return {};
}

// The context goes before the window it belongs to. Clearing the handles makes a second call
// harmless, as when the destructor follows an earlier `destroy`.
void Window::destroy() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

Window::~Window() {
    // Expires the tokens before the context goes, so that holders of GL objects no longer try to
    // delete them.
    contextLife_.reset();
    destroy();
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::drawableWidth() const {
    if (grantedWidth_ > 0) return grantedWidth_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    if (grantedHeight_ > 0) return grantedHeight_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::width() const {
    if (grantedWidth_ > 0) return grantedWidth_; // X11 sizes are pixels
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    if (grantedHeight_ > 0) return grantedHeight_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::setFullscreen(bool on) {
    // The flag changes only when SDL accepts the switch; after a refusal the refresh below still
    // works from the old mode.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    refreshGrantedSize();
}

void Window::refreshGrantedSize() {
    int w = 0, h = 0;
    if (fullscreen_ && grantedWindowSize(window_, w, h)) {
        grantedWidth_ = w;
        grantedHeight_ = h;
    } else {
        // Zero sends the size getters back to SDL, both when windowed and when no granted size
        // could be had.
        grantedWidth_ = grantedHeight_ = 0;
    }
}

// The swap interval belongs to the current context, so this needs one. `vsync_` ends up true only
// if it was asked for and the driver accepted it.
void Window::setVsync(bool on) { vsync_ = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 ? on : false; }

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::setIcon(const Image& icon) {
    if (icon.empty()) return;
    // The surface borrows the icon's pixels, four bytes each and rows without gaps, so `icon` must
    // outlive it. SDL keeps its own copy for the window, which is why the surface can be freed at
    // once.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                                        icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

std::string Window::glRenderer() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

} // namespace sc
