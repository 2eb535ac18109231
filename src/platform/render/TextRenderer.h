#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/render/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace sc {

// Turns text into pictures with SDL2_ttf: white glyphs whose alpha is their coverage, so that
// the renderer tints them with the label's colour.
class TextRenderer {
public:
    enum class Align { Left, Center, Right };

    // Opens nothing yet; the font is opened per size on first use.
    explicit TextRenderer(std::filesystem::path fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // "" when fonts can be drawn, else why not (naming the font file).
    const std::string& problem() const { return problem_; }

    // The text at `pixelSize` (clamped to 1..512), broken into lines no wider than `wrapWidth`
    // pixels (0: only at line breaks). Empty for empty text or when fonts cannot be drawn.
    Image render(std::string_view utf8, int pixelSize, int wrapWidth = 0, Align align = Align::Left);
    // The height of one line at that size, in pixels.
    int lineHeight(int pixelSize);
    // Opens the font at that size and makes its everyday glyphs (printable ASCII), which the
    // font keeps: a text first drawn at a size otherwise pays for both, a millisecond or more.
    void ready(int pixelSize);

private:
    TTF_Font* font(int pixelSize);

    std::filesystem::path file_;
    std::map<int, TTF_Font*> fonts_;
    std::set<int> readied_;
    std::string problem_;
    bool ttfReady_ = false;
};

} // namespace sc
