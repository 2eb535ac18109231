/*
 * Turns an application id into the path of a per-user folder, refusing ids that would not stay a
 * single folder below the chosen base.
 */
#include "platform/core/DataDir.h"

#include <cstdlib>
#include <stdexcept>

namespace sc {

bool isValidApplicationId(std::string_view applicationId) {
    if (applicationId.empty() || applicationId == "." || applicationId == "..") return false;
    for (char c : applicationId) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character, so the comparison is made on the unsigned value.
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::filesystem::path defaultDataDir(const std::string& applicationId) {
    if (!isValidApplicationId(applicationId))
        throw std::invalid_argument("application id '" + applicationId +
                                    "' cannot be used as a folder name");
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / applicationId;
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / applicationId;
    return std::filesystem::path(".") / ("." + applicationId);
}

} // namespace sc
