/*
 * Turns PNG bytes into a texture of tightly packed RGBA pixels. The header is checked first, by
 * hand, so a picture with too large a declared size is turned away before SDL_image allocates
 * anything for it. The decoded surface is then converted, compared with the header and copied row
 * by row.
 */
#include "platform/sdk/PngTexture.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

namespace sc {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each char goes through uint8_t first, or a byte of 0x80 and up could spread its sign into the
// higher bits. The bytes 00 00 01 00 give 256. The caller makes sure that four bytes exist from
// `at`.
std::uint32_t bigEndian(std::string_view b, size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Lets unique_ptr free the surfaces on every return path.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

} // namespace

bool looksLikePng(std::string_view bytes, std::string* error) {
    // The signature, then the header chunk: length 13, "IHDR", width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return fail(error, "not a PNG picture");
    // The length is at offset 8, the type at 12, the width at 16 and the height at 20, which is
    // why 24 bytes are needed above.
    if (bigEndian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") return fail(error, "a PNG without its header");
    const std::uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide)
        return fail(error, "a PNG of " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
                               std::to_string(kMaxPictureSide) + " on each side)");
    return true;
}

std::optional<TextureRef> pngTexture(const std::string& name, std::string_view bytes, std::string* error) {
    if (!looksLikePng(bytes, error)) return std::nullopt;
    // SDL reads straight from `bytes` without copying, so they must stay alive until decoding
    // ends, which is within this function.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        fail(error, std::string("cannot read the picture: ") + SDL_GetError());
        return std::nullopt;
    }
    // The 1 hands `rw` over: it is closed even when decoding fails, so it must not be closed again
    // here.
    Surface raw(IMG_LoadTyped_RW(rw, 1, "PNG"));
    if (!raw) {
        fail(error, std::string("a damaged PNG: ") + IMG_GetError());
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A whatever the machine's endianness.
    Surface s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!s || s->w != int(bigEndian(bytes, 16)) || s->h != int(bigEndian(bytes, 20))) {
        fail(error, std::string("a damaged PNG: ") + (s ? "its size changed in decoding" : SDL_GetError()));
        return std::nullopt;
    }
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(static_cast<size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s.get());
    // A surface row may be padded, so its pitch can exceed width times 4; one copy of the whole
    // block would then skew the picture.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(pixels->data() + static_cast<size_t>(y) * s->w * 4,
                    static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_UnlockSurface(s.get());
    Texture t;
    t.name = name;
    t.width = s->w;
    t.height = s->h;
    t.pixels = std::move(pixels);
    return std::make_shared<const Texture>(std::move(t));
}

} // namespace sc
