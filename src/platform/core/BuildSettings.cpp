#include "platform/core/BuildSettings.h"

#include "platform/core/DataDir.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace sc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw BuildSettingsError(file.string() + ": " + what);
}

// The offending value as it was written, shortened so a huge value keeps the message readable.
std::string shown(const json& value) {
    std::string s = value.dump();
    constexpr size_t kMax = 60;
    if (s.size() > kMax) s = s.substr(0, kMax) + "...";
    return s;
}

std::string keyText(const std::string& key) { return "key '" + key + "'"; }

json readJson(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) fail(file, "cannot open: it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, std::string("cannot open: ") + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) fail(file, std::string("cannot read: ") + std::strerror(errno));
    const std::string text = buffer.str();
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // e.byte is 1-based and points at the last character read.
        size_t end = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1, lastNewline = std::string::npos;
        for (size_t i = 0; i < end; ++i)
            if (text[i] == '\n') {
                ++line;
                lastNewline = i;
            }
        size_t column = lastNewline == std::string::npos ? end + 1 : end - lastNewline;
        std::string detail = e.what();
        if (auto at = detail.find("column "); at != std::string::npos)
            if (auto colon = detail.find(": ", at); colon != std::string::npos) detail = detail.substr(colon + 2);
        fail(file, "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                       detail);
    }
}

const json* find(const json& object, const std::string& key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string requireString(const fs::path& file, const json& object, const std::string& key,
                          const std::string& where = {}) {
    const json* v = find(object, key);
    if (!v) fail(file, where + keyText(key) + ": missing");
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        fail(file, where + keyText(key) + ": expected a non-empty string, found " + shown(*v));
    return v->get<std::string>();
}

std::string optionalString(const fs::path& file, const json& object, const std::string& key, std::string def) {
    return find(object, key) ? requireString(file, object, key) : def;
}

// A path from a data file that must stay inside `root`: relative, without "..". Returned
// normalised and still relative to `root`.
fs::path inside(const fs::path& file, const std::string& where, const std::string& text, const fs::path& root) {
    fs::path p(text);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        fail(file, where + ": " + shown(json(text)) + " must be relative to " + root.string());
    for (const auto& part : p)
        if (part == "..") fail(file, where + ": " + shown(json(text)) + " must not leave " + root.string() + " (\"..\")");
    fs::path normal = p.lexically_normal();
    if (normal.empty() || normal == "." || !normal.has_filename())
        fail(file, where + ": " + shown(json(text)) + " does not name a file");
    return normal;
}

} // namespace

BuildSettings loadBuildSettings(const std::filesystem::path& file) {
    BuildSettings s;
    s.file = file;
    s.raw = readJson(file);
    const json& j = s.raw;
    if (!j.is_object()) fail(file, "expected a JSON object, found " + shown(j));

    s.applicationId = requireString(file, j, "applicationId");
    if (!isValidApplicationId(s.applicationId))
        fail(file, keyText("applicationId") + ": " + shown(j["applicationId"]) +
                       " cannot be a folder name (no '/', '\\', control characters, \".\" or \"..\")");
    s.displayName = requireString(file, j, "displayName");
    s.version = optionalString(file, j, "version", s.version);

    if (const json* v = find(j, "targetFrameRate")) {
        bool ok = false;
        if (v->is_number_unsigned()) {
            auto n = v->get<unsigned long long>();
            ok = n >= 1 && n <= 1000;
        } else if (v->is_number_integer()) {
            auto n = v->get<long long>();
            ok = n >= 1 && n <= 1000;
        }
        if (!ok) fail(file, keyText("targetFrameRate") + ": expected an integer 1..1000, found " + shown(*v));
        s.targetFrameRate = v->get<int>();
    }
    if (const json* v = find(j, "fixedTimestep")) {
        if (!v->is_number() || !(v->get<double>() > 0.0 && v->get<double>() <= 1.0))
            fail(file, keyText("fixedTimestep") +
                           ": expected seconds, a number greater than 0 and at most 1, found " + shown(*v));
        s.fixedTimestep = v->get<double>();
    }

    // The developer's own file may put the assets anywhere, so an absolute folder is allowed.
    fs::path assets(optionalString(file, j, "assets", "."));
    s.assetRoot = (file.parent_path() / assets).lexically_normal();
    // "game/." normalises to "game/"; the trailing separator would make equal folders differ.
    if (!s.assetRoot.has_filename() && s.assetRoot.has_relative_path()) s.assetRoot = s.assetRoot.parent_path();
    if (s.assetRoot.empty()) s.assetRoot = ".";

    std::string list = optionalString(file, j, "buildList", "scenes/build-list.json");
    s.buildList = s.assetRoot / inside(file, keyText("buildList"), list, s.assetRoot);
    return s;
}

std::vector<SceneEntry> loadBuildList(const std::filesystem::path& file, const std::filesystem::path& assetRoot) {
    const json j = readJson(file);
    if (!j.is_object()) fail(file, "expected a JSON object with a \"scenes\" list, found " + shown(j));
    const json* scenes = find(j, "scenes");
    if (!scenes) fail(file, keyText("scenes") + ": missing");
    if (!scenes->is_array() || scenes->empty())
        fail(file, keyText("scenes") + ": expected a list of at least one scene, found " + shown(*scenes));

    std::vector<SceneEntry> entries;
    std::unordered_map<std::string, size_t> seen;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const json& e = (*scenes)[i];
        const std::string where = "scenes[" + std::to_string(i) + "] ";
        if (!e.is_object()) fail(file, "scenes[" + std::to_string(i) + "]: expected an object, found " + shown(e));
        SceneEntry entry;
        entry.name = requireString(file, e, "name", where);
        if (auto [it, added] = seen.emplace(entry.name, i); !added)
            fail(file, where + keyText("name") + ": " + shown(json(entry.name)) + " is already used by scenes[" +
                           std::to_string(it->second) + "]");
        entry.file = inside(file, where + keyText("file"), requireString(file, e, "file", where), assetRoot);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace sc
