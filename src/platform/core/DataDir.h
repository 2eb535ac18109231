#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sc {

constexpr const char* kSettingsFileName = "settings.sqlite";

// True when `applicationId` names exactly one folder: not empty, not "." or "..", and without
// '/', '\\' or control characters.
bool isValidApplicationId(std::string_view applicationId);

// Where the game keeps its files for this user: $XDG_DATA_HOME/<id> when that is an absolute
// path, else $HOME/.local/share/<id>, else "./.<id>" in the working folder. Nothing is created.
// Throws std::invalid_argument when the id is not valid (see isValidApplicationId), because
// such an id would put the files somewhere else.
std::filesystem::path defaultDataDir(const std::string& applicationId);

} // namespace sc
