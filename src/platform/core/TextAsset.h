#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sc {

// Reads a packaged text file named relative to the asset root. A name that would leave the root
// (absolute, or with "..") is refused; `error` names the file and why.
std::optional<std::string> readTextAsset(const std::filesystem::path& assetRoot, std::string_view name,
                                         std::string& error, std::size_t maxBytes = 1 << 20);

} // namespace sc
