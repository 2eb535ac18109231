/*
 * Turns pixels in memory into float colours and back, halves pictures for mip levels, and reads
 * and writes picture files through SDL surfaces. Both file directions use the RGBA32 surface
 * format, whose bytes lie in r, g, b, a order on any machine, as Image keeps them. What SDL
 * refuses comes back as text naming the file.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

namespace sc {

namespace {

// Clamped before scaling, so 1.7 gives 255 and 0.5 gives 127.5, rounded to 128. NaN and both
// infinities give 0.
std::uint8_t toByte(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

} // namespace

Image halved(const Image& image) {
    if (image.empty()) return {};
    Image out(std::max(1, image.width / 2), std::max(1, image.height / 2));
    for (int y = 0; y < out.height; ++y) {
        // The clamp matters only where a side is 1: both samples are then the same row, counted
        // twice. With an odd height of 5 the result has 2 rows, made from rows 0 to 3; the last is
        // left out.
        const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
            const std::uint8_t *a = image.at(x0, y0), *b = image.at(x1, y0), *c = image.at(x0, y1), *d = image.at(x1, y1);
            std::uint8_t* o = out.at(x, y);
            // The sum is an int, so four bytes cannot overflow it; the 2 rounds to nearest, as in
            // 0, 0, 1, 1 giving 1.
            for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return out;
}

Color Image::pixel(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::setPixel(int x, int y, Color c) {
    std::uint8_t* p = at(x, y);
    p[0] = toByte(c.r), p[1] = toByte(c.g), p[2] = toByte(c.b), p[3] = toByte(c.a);
}

std::string savePng(const Image& image, const std::filesystem::path& file) {
    if (image.empty()) return file.string() + ": nothing to write (an empty picture)";
    // SDL only reads the pixels; the cast is for its C signature.
    Surface s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                 image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!s) return file.string() + ": " + SDL_GetError();
    if (IMG_SavePNG(s.get(), file.c_str()) != 0) return file.string() + ": cannot write: " + IMG_GetError();
    return {};
}

std::optional<Image> loadPicture(const std::filesystem::path& file, std::string* error) {
    Surface raw(IMG_Load(file.c_str()));
    if (!raw) {
        if (error) *error = file.string() + ": cannot read: " + IMG_GetError();
        return std::nullopt;
    }
    Surface s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!s) {
        if (error) *error = file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    Image out(s->w, s->h);
    SDL_LockSurface(s.get());
    // Copied row by row because a surface's pitch may exceed four bytes a pixel, while Image has
    // no padding.
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4, out.at(0, y));
    SDL_UnlockSurface(s.get());
    return out;
}

} // namespace sc
