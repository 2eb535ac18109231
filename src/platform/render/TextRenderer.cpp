/*
 * Turns UTF-8 text into RGBA images with SDL_ttf, opening one font per pixel size on first use and
 * keeping it until destruction. Failures do not throw: the reason goes into problem_, and from
 * then on font() gives null, lineHeight() 0 and render() an empty image.
 */
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

namespace sc {

TextRenderer::TextRenderer(std::filesystem::path fontFile) : file_(std::move(fontFile)) {
    if (TTF_Init() != 0) {
        problem_ = std::string("cannot start the font library: ") + TTF_GetError();
        return;
    }
    ttfReady_ = true;
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    if (!std::filesystem::is_regular_file(file_, ec))
        problem_ = "no font file " + file_.string() + " (install fonts-dejavu-core)";
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed before TTF_Quit; a size that failed to open is stored as null and
    // skipped.
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextRenderer::font(int pixelSize) {
    // One failed size stops them all, even sizes opened earlier.
    if (!problem_.empty()) return nullptr;
    // Sizes beyond the range share a font: 600 and 512 both use the 512 entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto [it, fresh] = fonts_.try_emplace(pixelSize, nullptr);
    if (fresh) {
        it->second = TTF_OpenFont(file_.c_str(), pixelSize);
        if (!it->second) problem_ = "cannot open the font " + file_.string() + ": " + TTF_GetError();
        else TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
    }
    return it->second;
}

int TextRenderer::lineHeight(int pixelSize) {
    TTF_Font* f = font(pixelSize);
    return f ? TTF_FontLineSkip(f) : 0;
}

void TextRenderer::ready(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Marked before the font is opened, so each size is tried once, whether or not it works.
    if (!readied_.insert(pixelSize).second) return;
    TTF_Font* f = font(pixelSize);
    if (!f) return;
    char ascii[96];
    // The 95 printable ASCII characters, from space (32) to ~ (126). Drawing them once fills the
    // font's glyph cache; the picture itself is thrown away.
    for (int i = 0; i < 95; ++i) ascii[i] = char(' ' + i);
    ascii[95] = '\0';
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, ascii, SDL_Color{255, 255, 255, 255})) SDL_FreeSurface(s);
}

Image TextRenderer::render(std::string_view utf8, int pixelSize, int wrapWidth, Align align) {
    if (utf8.empty()) return {};
    TTF_Font* f = font(pixelSize);
    if (!f) return {};
    // The alignment stays set on the shared font, so it is set again for each text.
    TTF_SetFontWrappedAlign(f, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_LEFT);
    // A string_view need not end in a null, which SDL_ttf requires.
    const std::string text(utf8);
    // A width of 0 breaks lines only at newlines; a negative one is raised to 0, as the unsigned
    // cast would make it huge.
    SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!raw) return {};
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0),
                                                            SDL_FreeSurface);
    SDL_FreeSurface(raw);
    if (!s) return {};
    Image out(s->w, s->h);
    SDL_LockSurface(s.get());
    for (int y = 0; y < s->h; ++y) {
        // Rows are copied one by one because pitch, the bytes from one row to the next, may exceed
        // width × 4.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        std::copy_n(row, static_cast<size_t>(s->w) * 4, out.at(0, y));
    }
    SDL_UnlockSurface(s.get());
    return out;
}

} // namespace sc
