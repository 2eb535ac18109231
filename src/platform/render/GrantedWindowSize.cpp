#include "platform/render/GrantedWindowSize.h"

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_syswm.h>

namespace sc {

bool grantedWindowSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // Xlib is SDL's to load; when SDL has not, there is no X window to ask about.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return false;
    using GetGeometry = Status (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    auto getGeometry = reinterpret_cast<GetGeometry>(dlsym(xlib, "XGetGeometry"));
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    const bool known = getGeometry && getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h,
                                                  &border, &depth) != 0;
    dlclose(xlib); // the reference RTLD_NOLOAD took; SDL keeps its own
    if (!known || w == 0 || h == 0) return false;
    width = int(w);
    height = int(h);
    return true;
}

} // namespace sc
