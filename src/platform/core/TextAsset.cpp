/*
 * Loads one file below the asset root whole and unaltered, or returns nothing with the reason in
 * `error`.
 */
#include "platform/core/TextAsset.h"

#include <fstream>
#include <sstream>

namespace sc {

std::optional<std::string> readTextAsset(const std::filesystem::path& assetRoot, std::string_view name,
                                         std::string& error, std::size_t maxBytes) {
    const std::filesystem::path rel{std::string(name)};
    // Joining an absolute path with `/` would discard assetRoot.
    bool escapes = name.empty() || rel.is_absolute() || rel.has_root_name();
    // Checked per component, so "a/../b" is refused but "a..b" passes.
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes) {
        error = "\"" + std::string(name) + "\" is not a file name inside the assets folder";
        return std::nullopt;
    }
    const std::filesystem::path file = assetRoot / rel;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    // The extra byte reveals an oversized file: with maxBytes 4, reading 5 bytes means too large.
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Hitting the end early is normal; gcount gives the real length.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
        error = file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    return text;
}

} // namespace sc
