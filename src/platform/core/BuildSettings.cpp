/*
 * Reads the two JSON files that describe a build, its settings and its scene list, and checks the
 * values it uses while reading them. The first bad value ends the load with an exception that
 * names the file, so a caller gets a complete result or none. In the settings the asset folder is
 * resolved first, because the build list and a relative streaming folder are placed under it.
 */
#include "platform/core/BuildSettings.h"

#include "platform/core/DataDir.h"
#include "platform/core/JsonReader.h"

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

// Being noreturn lets callers use a value straight after its check, and lets readJson end without
// a return after its catch.
[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw BuildSettingsError(file.string() + ": " + what);
}

// The offending value as it was written, shortened so a huge value keeps the message readable.
std::string shown(const json& value) { return quoteJson(value, 60); }

std::string keyText(const std::string& key) { return "key '" + key + "'"; }

json readJson(const fs::path& file) {
    try {
        return parseJson(readTextFile(file));
    } catch (const JsonSyntaxError& e) {
        // Only syntax errors are given the file's name and turned into a BuildSettingsError here;
        // other exceptions pass through as they are.
        fail(file, e.what());
    }
}

// The result points into `object`, so it holds only while that value lives unchanged. Null means
// that the key is absent; a key whose value is JSON null is still found.
const json* find(const json& object, const std::string& key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string requireString(const fs::path& file, const json& object, const std::string& key,
                          const std::string& where = {}) {
    const json* v = find(object, key);
    if (!v) fail(file, where + keyText(key) + ": missing");
    // The type test has to come first, because get_ref throws the JSON library's own exception on
    // a value that is not a string.
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        fail(file, where + keyText(key) + ": expected a non-empty string, found " + shown(*v));
    return v->get<std::string>();
}

// The default stands in for an absent key only. A key that is present must hold a non-empty
// string, so "version": "" is an error.
std::string optionalString(const fs::path& file, const json& object, const std::string& key, std::string def) {
    return find(object, key) ? requireString(file, object, key) : def;
}

// A path from a data file that must stay inside `root`: relative, without "..". Returned
// normalised and still relative to `root`.
fs::path inside(const fs::path& file, const std::string& where, const std::string& text, const fs::path& root) {
    // The checks work on the text alone and open no files; `root` serves only the messages.
    fs::path p(text);
    // On Windows "C:x" and "\x" are not absolute, yet joining them to a folder would not keep them
    // under it, hence the two extra tests.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        fail(file, where + ": " + shown(json(text)) + " must be relative to " + root.string());
    // This has to run before normalising, which would turn "a/../b" into "b" and hide the "..".
    for (const auto& part : p)
        if (part == "..") fail(file, where + ": " + shown(json(text)) + " must not leave " + root.string() + " (\"..\")");
    fs::path normal = p.lexically_normal();
    // Normalising keeps a trailing separator, so "scenes/" has no file name and is refused, as "."
    // is.
    if (normal.empty() || normal == "." || !normal.has_filename())
        fail(file, where + ": " + shown(json(text)) + " does not name a file");
    return normal;
}

} // namespace

BuildSettings loadBuildSettings(const std::filesystem::path& file) {
    BuildSettings s;
    s.file = file;
    s.raw = readJson(file);
    // A reference into s.raw, which must therefore be filled first and stay unchanged while the
    // keys are read.
    const json& j = s.raw;
    if (!j.is_object()) fail(file, "expected a JSON object, found " + shown(j));

    s.applicationId = requireString(file, j, "applicationId");
    // The message may use j["applicationId"] because requireString has found the key; on a const
    // object, operator[] needs the key to exist.
    if (!isValidApplicationId(s.applicationId))
        fail(file, keyText("applicationId") + ": " + shown(j["applicationId"]) +
                       " cannot be a folder name (no '/', '\\', control characters, \".\" or \"..\")");
    s.displayName = requireString(file, j, "displayName");
    s.version = optionalString(file, j, "version", s.version);

    if (const json* v = find(j, "targetFrameRate")) {
        auto n = jsonAs<int>(*v);
        if (!n || *n < 1 || *n > 1000)
            fail(file, keyText("targetFrameRate") + ": expected an integer 1..1000, found " + shown(*v));
        s.targetFrameRate = *n;
    }
    if (const json* v = find(j, "fixedTimestep")) {
        auto t = jsonAs<double>(*v);
        // The range is written as a negated test so that a NaN would fail as well; testing for too
        // small or too large would let it through.
        if (!t || !(*t > 0.0 && *t <= 1.0))
            fail(file, keyText("fixedTimestep") +
                           ": expected seconds, a number greater than 0 and at most 1, found " + shown(*v));
        s.fixedTimestep = *t;
    }

    // The developer's own file may put the assets anywhere, so an absolute folder is allowed.
    fs::path assets(optionalString(file, j, "assets", "."));
    // Joining drops the left side when `assets` is absolute, so one expression serves both cases.
    // A settings file in "/g" with assets "data/../art" gives "/g/art".
    s.assetRoot = (file.parent_path() / assets).lexically_normal();
    // "game/." normalises to "game/"; the trailing separator would make equal folders differ.
    if (!s.assetRoot.has_filename() && s.assetRoot.has_relative_path()) s.assetRoot = s.assetRoot.parent_path();
    if (s.assetRoot.empty()) s.assetRoot = ".";

    std::string list = optionalString(file, j, "buildList", "scenes/build-list.json");
    // Needs the asset folder in its final form, so it comes after the trimming above. With the
    // folder "game" and no key, this gives "game/scenes/build-list.json".
    s.buildList = s.assetRoot / inside(file, keyText("buildList"), list, s.assetRoot);

    // An absent key reads as "automatic", so the failing branch is reached only when the key
    // exists, as j["network"] there requires.
    const std::string network = optionalString(file, j, "network", "automatic");
    if (network == "online") s.network = BuildSettings::NetworkMode::Online;
    else if (network == "offline") s.network = BuildSettings::NetworkMode::Offline;
    else if (network != "automatic")
        fail(file, keyText("network") + ": expected \"automatic\", \"online\" or \"offline\", found " + shown(j["network"]));

    // Unlike optionalString, this accepts an explicit "", with the same result as leaving the key
    // out.
    auto address = [&](const char* key) -> std::string {
        const json* v = find(j, key);
        if (!v) return {};
        if (!v->is_string()) fail(file, keyText(key) + ": expected an http:// or https:// address, found " + shown(*v));
        const std::string& a = v->get_ref<const std::string&>();
        const bool web = (a.starts_with("https://") && a.size() > 8) || (a.starts_with("http://") && a.size() > 7);
        if (!a.empty() && (!web || a.find_first_of(" \t\r\n") != std::string::npos))
            fail(file, keyText(key) + ": expected an http:// or https:// address without spaces, found " + shown(*v));
        return a;
    };
    s.storePagePrefix = address("storePagePrefix");
    s.developerPage = address("developerPage");
    s.privacyPolicyPage = address("privacyPolicyPage");
    s.iconFolderAddress = address("iconFolderAddress");

    // Relative to the asset folder, or absolute (a developer's own copy elsewhere).
    const fs::path streaming(optionalString(file, j, "streamingAssets", "StreamingAssets"));
    // This path does not go through `inside`, so it may lie outside the asset folder.
    s.streamingAssets = streaming.is_absolute() ? streaming.lexically_normal() : (s.assetRoot / streaming).lexically_normal();
    s.addressFilePassword = optionalString(file, j, "addressFilePassword", "");
    // The message gives the length and not the value, unlike the other checks, so the password
    // does not appear in it.
    if (!s.addressFilePassword.empty() && s.addressFilePassword.size() != 16)
        fail(file, keyText("addressFilePassword") + ": expected 16 characters, found " +
                       std::to_string(s.addressFilePassword.size()));
    return s;
}

// Entries keep the order of the file and none is skipped, since a scene's place is its build
// index; one bad entry fails the whole list.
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
        // On a duplicate, emplace leaves the map as it was and returns the earlier entry. If
        // entries 0 and 2 are both "Main", the error is raised for scenes[2] and points back to
        // scenes[0].
        if (auto [it, added] = seen.emplace(entry.name, i); !added)
            fail(file, where + keyText("name") + ": " + shown(json(entry.name)) + " is already used by scenes[" +
                           std::to_string(it->second) + "]");
        entry.file = inside(file, where + keyText("file"), requireString(file, e, "file", where), assetRoot);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace sc
