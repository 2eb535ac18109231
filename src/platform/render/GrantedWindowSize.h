#pragma once

struct SDL_Window;

namespace sc {

// The size the display system really gave `window`, in pixels, where SDL may believe another:
// asked for the desktop's size with no window manager to grant it, SDL takes the full screen as
// given while the window keeps its old size, and a picture drawn at SDL's size comes out cropped.
// Known on X11 only; false elsewhere (SDL's own size holds there).
bool grantedWindowSize(SDL_Window* window, int& width, int& height);

} // namespace sc
