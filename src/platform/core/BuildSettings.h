#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sc {

// A build settings or build list file that cannot be used. The message names the file, and the
// key (and entry) at fault.
struct BuildSettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What one build of the game is: read from its build settings file (JSON).
//
//   applicationId    required; a non-empty string that is also a valid folder name (it names
//                    the data folder)
//   displayName      required; a non-empty string
//   version          "0.1.0"
//   targetFrameRate  60; an integer 1..1000
//   fixedTimestep    0.02; seconds, a number greater than 0 and at most 1
//   assets           "."; the asset folder, relative to the settings file's folder
//   buildList        "scenes/build-list.json"; relative to the asset folder, inside it
//   network          "automatic"; how the device finds out whether the network can be reached:
//                    "automatic" (some network interface other than loopback is up), "online"
//                    or "offline"
//   storePagePrefix  ""; the store's web page of an app is this followed by its identifier
//   developerPage    ""; the maker's page in the store
//   privacyPolicyPage ""; the privacy-policy page
//   iconFolderAddress ""; the maker's folder of cross-promotion icons
//                    (the four addresses are "" or http:// or https:// addresses)
//   streamingAssets  "StreamingAssets"; the streaming-assets folder, relative to the asset
//                    folder, or absolute
//   addressFilePassword ""; the 16-character password of the packaged address file
//                    (<streamingAssets>/<applicationId>.xml, which the build makes)
//
// Other keys are kept in `raw` for whoever reads them.
struct BuildSettings {
    std::string applicationId;
    std::string displayName;
    std::string version = "0.1.0";
    int targetFrameRate = 60;
    double fixedTimestep = 0.02;
    std::filesystem::path assetRoot; // resolved: the settings file's folder / "assets"
    std::filesystem::path buildList; // resolved: assetRoot / "buildList"
    enum class NetworkMode { Automatic, Online, Offline } network = NetworkMode::Automatic;
    std::string storePagePrefix, developerPage, privacyPolicyPage, iconFolderAddress;
    std::filesystem::path streamingAssets; // resolved
    std::string addressFilePassword;
    nlohmann::json raw;              // the whole file
    std::filesystem::path file;      // as given to loadBuildSettings
};

// Throws BuildSettingsError.
BuildSettings loadBuildSettings(const std::filesystem::path& file);

// One scene of the build list; its build index is its place in the list.
struct SceneEntry {
    std::string name;
    std::filesystem::path file; // relative to the asset root, normalised ("./a/b.json" gives "a/b.json")
};

// Reads {"scenes": [{"name": "Startup", "file": "scenes/Startup.json"}, ...]}: at least one
// scene, names non-empty and unique, each file a relative path inside `assetRoot` (no "..", not
// absolute). Scene files are not opened here. Throws BuildSettingsError.
std::vector<SceneEntry> loadBuildList(const std::filesystem::path& file, const std::filesystem::path& assetRoot);

} // namespace sc
