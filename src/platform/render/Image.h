#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sc {

// Pixels in memory: 8-bit RGBA, rows from the top, no padding. What generated textures,
// rendered text and screenshots are made of.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w > 0 && h > 0 ? w * h * 4 : 0), 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // The pixel as a colour 0..1; (0, 0) is the top left.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
};

// The next smaller level of a mipmap chain: half the size (rounded down, at least 1 a side), each
// pixel the rounded mean of the 2 × 2 it covers (the 2 × 1, 1 × 2 or one where a side is 1).
Image halved(const Image& image);

// Writes a PNG; returns "" or why it could not, naming the file.
std::string savePng(const Image& image, const std::filesystem::path& file);
// Reads a PNG (or any picture SDL_image knows); empty with `error` set when it cannot.
std::optional<Image> loadPicture(const std::filesystem::path& file, std::string* error = nullptr);

} // namespace sc
