#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Resources.h"

namespace sc {

// The largest picture taken from outside, on either side.
inline constexpr int kMaxPictureSide = 4096;

// A texture named `name` made from the bytes of a PNG file (downloaded, or read from a cache).
// Anything else gives nullopt and why in `error`: bytes that are not a PNG, a picture wider or
// higher than kMaxPictureSide (found from its header, before anything is decoded), or one that
// does not decode whole.
std::optional<TextureRef> pngTexture(const std::string& name, std::string_view bytes, std::string* error = nullptr);

// True when the bytes start as a PNG of at most kMaxPictureSide on each side; `error` says why not.
bool looksLikePng(std::string_view bytes, std::string* error = nullptr);

} // namespace sc
