/*
 * Writes small JSON files into a temporary folder, loads them as build settings or as a list of
 * scenes, and checks the values that come back or the error that is thrown. Bad input runs through
 * tables: the text is written to disk, the loader's BuildSettingsError is turned into a string,
 * and that string must begin with the file's path followed by the expected words. Good input is
 * checked field by field, above all for defaults and for the folder that each relative path is
 * resolved against.
 */
#include "platform/core/BuildSettings.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <unistd.h>

#include <fstream>
#include <random>

namespace sc {
namespace {

namespace fs = std::filesystem;

using sc::test::TempDir;

// Makes the parent folders first, since an ofstream does not create them and would fail silently
// here. The stream is a temporary that ends with its statement, so the text is flushed and the
// file closed before the path is returned to a loader.
fs::path writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

// The message of the BuildSettingsError that `load` throws, or "" when it throws none.
template <class F>
std::string errorOf(F load) {
    // Only BuildSettingsError is caught. An exception of another type passes through and fails the
    // test, so a loader that lets a JSON or filesystem exception escape is noticed.
    try {
        load();
    } catch (const BuildSettingsError& e) {
        return e.what();
    }
    return "";
}

// One row of a table: the whole text of a file and the beginning of the message it must cause.
// Only the beginning is compared, so a row may stop before a part that varies, such as the folder
// after "must be relative to ".
struct BadCase {
    const char* json;
    const char* expected; // follows "FILE: "
};

TEST(BuildSettings, EachBadFileIsReportedWithTheFileAndTheKey) {
    const BadCase cases[] = {
        {R"({"displayName": "Car"})", "key 'applicationId': missing"},
        {R"({"applicationId": "com.example.car"})", "key 'displayName': missing"},
        {R"({"applicationId": 5, "displayName": "Car"})",
         "key 'applicationId': expected a non-empty string, found 5"},
        {R"({"applicationId": "com.example.car", "displayName": ""})",
         "key 'displayName': expected a non-empty string, found \"\""},
        {R"({"applicationId": "../elsewhere", "displayName": "Car"})",
         "key 'applicationId': \"../elsewhere\" cannot be a folder name"},
        {R"({"applicationId": "..", "displayName": "Car"})", "key 'applicationId': \"..\" cannot be a folder name"},
        {R"({"applicationId": "a", "displayName": "Car", "version": 1})",
         "key 'version': expected a non-empty string, found 1"},
        {R"({"applicationId": "a", "displayName": "Car", "targetFrameRate": "abc"})",
         "key 'targetFrameRate': expected an integer 1..1000, found \"abc\""},
        {R"({"applicationId": "a", "displayName": "Car", "targetFrameRate": 0})",
         "key 'targetFrameRate': expected an integer 1..1000, found 0"},
        {R"({"applicationId": "a", "displayName": "Car", "targetFrameRate": 1001})",
         "key 'targetFrameRate': expected an integer 1..1000, found 1001"},
        {R"({"applicationId": "a", "displayName": "Car", "targetFrameRate": -60})",
         "key 'targetFrameRate': expected an integer 1..1000, found -60"},
        {R"({"applicationId": "a", "displayName": "Car", "targetFrameRate": 60.5})",
         "key 'targetFrameRate': expected an integer 1..1000, found 60.5"},
        {R"({"applicationId": "a", "displayName": "Car", "fixedTimestep": 0})",
         "key 'fixedTimestep': expected seconds, a number greater than 0 and at most 1, found 0"},
        {R"({"applicationId": "a", "displayName": "Car", "fixedTimestep": 1.5})",
         "key 'fixedTimestep': expected seconds, a number greater than 0 and at most 1, found 1.5"},
        {R"({"applicationId": "a", "displayName": "Car", "fixedTimestep": "0.02"})",
         "key 'fixedTimestep': expected seconds, a number greater than 0 and at most 1, found \"0.02\""},
        {R"({"applicationId": "a", "displayName": "Car", "assets": ["x"]})",
         "key 'assets': expected a non-empty string, found [\"x\"]"},
        {R"({"applicationId": "a", "displayName": "Car", "buildList": "../list.json"})", "key 'buildList': "},
        {R"({"applicationId": "a", "displayName": "Car", "buildList": "/etc/list.json"})",
         "key 'buildList': \"/etc/list.json\" must be relative to "},
        {R"(["applicationId", "displayName"])", "expected a JSON object, found [\"applicationId\",\"displayName\"]"},
        {"{\n  \"applicationId\": \"a\",\n  displayName: \"Car\"\n}",
         "malformed JSON at line 3, column 3: syntax error while parsing object key"},
        {"", "malformed JSON at line 1, column 1: "},
        {R"({"applicationId": "a", "displayName": "Car", "network": "sometimes"})",
         "key 'network': expected \"automatic\", \"online\" or \"offline\", found \"sometimes\""},
        {R"({"applicationId": "a", "displayName": "Car", "storePagePrefix": "file:///etc/passwd"})",
         "key 'storePagePrefix': expected an http:// or https:// address without spaces"},
        {R"({"applicationId": "a", "displayName": "Car", "developerPage": "https://a b"})",
         "key 'developerPage': expected an http:// or https:// address without spaces"},
        {R"({"applicationId": "a", "displayName": "Car", "privacyPolicyPage": 7})",
         "key 'privacyPolicyPage': expected an http:// or https:// address, found 7"},
        {R"({"applicationId": "a", "displayName": "Car", "addressFilePassword": "short"})",
         "key 'addressFilePassword': expected 16 characters, found 5"},
        {R"({"applicationId": "a", "displayName": "Car", "iconFolderAddress": "ftp://icons"})",
         "key 'iconFolderAddress': expected an http:// or https:// address without spaces"},
    };
    // One folder and one file name serve the whole table; each row overwrites the text of the row
    // before.
    TempDir dir;
    const fs::path file = dir.path() / "build-settings.json";
    for (const BadCase& c : cases) {
        // Adds the row's JSON to a failure's output, as the line number alone is the same for each
        // row.
        SCOPED_TRACE(c.json);
        writeFile(file, c.json);
        // When the loader accepts the text, the message is empty and the comparison below fails,
        // so a row also proves that its input is refused.
        std::string message = errorOf([&] { loadBuildSettings(file); });
        std::string expected = file.string() + ": " + c.expected;
        // Cuts the message to the expected length before comparing. substr stops at the end of a
        // shorter message, so that case fails the comparison without throwing. The full message is
        // printed on failure.
        EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
    }
}

TEST(BuildSettings, AMissingFileIsReportedByName) {
    TempDir dir;
    const fs::path file = dir.path() / "nowhere.json";
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text.
    EXPECT_EQ(errorOf([&] { loadBuildSettings(file); }).rfind(file.string() + ": cannot open", 0), 0u);
    // A path that exists but is a folder must give the same message as a missing file.
    EXPECT_EQ(errorOf([&] { loadBuildSettings(dir.path()); }).rfind(dir.path().string() + ": cannot open", 0), 0u);
}

TEST(BuildSettings, AGoodFileGetsDefaultsAndKeepsEveryKey) {
    TempDir dir;
    // The file lies in a subfolder, so the path checks below can tell the settings file's own
    // folder from the folder above it.
    const fs::path file = writeFile(dir.path() / "game" / "build-settings.json", R"({
        "applicationId": "com.example.car",
        "displayName": "Stilt Car",
        "ads": {"banner": "top"}
    })");
    BuildSettings s = loadBuildSettings(file);
    EXPECT_EQ(s.applicationId, "com.example.car");
    EXPECT_EQ(s.displayName, "Stilt Car");
    EXPECT_EQ(s.version, "0.1.0");
    EXPECT_EQ(s.targetFrameRate, 60);
    // An exact comparison: the default must be the very double that the literal 0.02 gives, with
    // no rounding through float.
    EXPECT_EQ(s.fixedTimestep, 0.02);
    // Without an "assets" key the asset root is the folder that holds the settings file, and the
    // default build list lies below it.
    EXPECT_EQ(s.assetRoot, dir.path() / "game");
    EXPECT_EQ(s.buildList, dir.path() / "game" / "scenes" / "build-list.json");
    // "ads" has no field of its own among those checked here; it stays reachable through raw,
    // nested objects included.
    EXPECT_EQ(s.raw.at("ads").at("banner"), "top");
    EXPECT_EQ(s.file, file);
    EXPECT_EQ(s.network, BuildSettings::NetworkMode::Automatic);
    EXPECT_EQ(s.storePagePrefix, "");
    EXPECT_EQ(s.privacyPolicyPage, "");
    EXPECT_EQ(s.streamingAssets, dir.path() / "game" / "StreamingAssets");
    EXPECT_EQ(s.addressFilePassword, "");
}

TEST(BuildSettings, GivenValuesAreUsedAndPathsResolved) {
    TempDir dir;
    // The numbers sit on their upper limits, 1000 and 1, which must be accepted; the table of bad
    // files covers 1001 and 1.5. The password has exactly the 16 characters that the loader asks
    // for.
    const fs::path file = writeFile(dir.path() / "build-settings.json", R"({
        "applicationId": "com.example.car", "displayName": "Stilt Car", "version": "2.3.4",
        "targetFrameRate": 1000, "fixedTimestep": 1,
        "assets": "content/./assets", "buildList": "lists/main.json", "network": "offline",
        "storePagePrefix": "https://store.example/app?id=", "developerPage": "http://store.example/dev",
        "privacyPolicyPage": "https://example.com/privacy", "iconFolderAddress": "https://icons.example/",
        "streamingAssets": "/opt/car/streaming", "addressFilePassword": "0123456789abcdef"
    })");
    BuildSettings s = loadBuildSettings(file);
    EXPECT_EQ(s.version, "2.3.4");
    EXPECT_EQ(s.targetFrameRate, 1000);
    EXPECT_EQ(s.fixedTimestep, 1.0);
    // Paths compare element by element, so this passes only if the "." in "content/./assets" has
    // been removed.
    EXPECT_EQ(s.assetRoot, dir.path() / "content" / "assets");
    // The build list is resolved against the asset root, not against the settings file's folder:
    // "lists/main.json" ends up below content/assets.
    EXPECT_EQ(s.buildList, dir.path() / "content" / "assets" / "lists" / "main.json");
    EXPECT_EQ(s.network, BuildSettings::NetworkMode::Offline);
    EXPECT_EQ(s.storePagePrefix, "https://store.example/app?id=");
    EXPECT_EQ(s.developerPage, "http://store.example/dev");
    EXPECT_EQ(s.privacyPolicyPage, "https://example.com/privacy");
    EXPECT_EQ(s.iconFolderAddress, "https://icons.example/");
    // An absolute path is allowed for this key and kept as given, while an absolute "buildList" is
    // refused.
    EXPECT_EQ(s.streamingAssets, fs::path("/opt/car/streaming"));
    EXPECT_EQ(s.addressFilePassword, "0123456789abcdef");
}

TEST(BuildList, ScenesKeepTheirOrderAndTheirPathsUnderTheAssetRoot) {
    TempDir dir;
    // Only the list itself is written. The scene files it names do not exist in the folder, so
    // loading a list must not depend on their being there.
    const fs::path file = writeFile(dir.path() / "scenes" / "build-list.json", R"({"scenes": [
        {"name": "Startup", "file": "scenes/Startup.json"},
        {"name": "MainMenu", "file": "./scenes/MainMenu.json"},
        {"name": "GamePlay", "file": "scenes/GamePlay.json"}
    ]})");
    auto scenes = loadBuildList(file, dir.path());
    // ASSERT ends the test on a wrong size, because indexing a shorter list below would read past
    // its end.
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0].name, "Startup");
    // The path stays relative to the asset root; dir.path() is not put in front of it.
    EXPECT_EQ(scenes[0].file, fs::path("scenes/Startup.json"));
    EXPECT_EQ(scenes[1].name, "MainMenu");
    // The leading "./" is gone, so differently written paths to the same scene come out alike.
    EXPECT_EQ(scenes[1].file, fs::path("scenes/MainMenu.json"));
    EXPECT_EQ(scenes[2].name, "GamePlay");
}

TEST(BuildList, EachBadListIsReportedWithTheFileEntryAndKey) {
    // Entries are counted from 0, so the repeated name "A" in the third entry is reported as
    // scenes[2], with scenes[0] as its first user. Leaving the root is judged on the resolved
    // path: "scenes/../../secret.json" goes down one folder and up two, which ends above the root
    // although it starts inside.
    const BadCase cases[] = {
        {R"({})", "key 'scenes': missing"},
        {R"({"scenes": []})", "key 'scenes': expected a list of at least one scene, found []"},
        {R"({"scenes": {"name": "A"}})", "key 'scenes': expected a list of at least one scene"},
        {R"([{"name": "A", "file": "a.json"}])", "expected a JSON object with a \"scenes\" list"},
        {R"({"scenes": [{"name": "A", "file": "a.json"}, "B"]})", "scenes[1]: expected an object, found \"B\""},
        {R"({"scenes": [{"name": "A", "file": "a.json"}, {"file": "b.json"}]})", "scenes[1] key 'name': missing"},
        {R"({"scenes": [{"name": "", "file": "a.json"}]})",
         "scenes[0] key 'name': expected a non-empty string, found \"\""},
        {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "B", "file": "b.json"},
                        {"name": "A", "file": "c.json"}]})",
         "scenes[2] key 'name': \"A\" is already used by scenes[0]"},
        {R"({"scenes": [{"name": "A"}]})", "scenes[0] key 'file': missing"},
        {R"({"scenes": [{"name": "A", "file": 3}]})", "scenes[0] key 'file': expected a non-empty string, found 3"},
        {R"({"scenes": [{"name": "A", "file": "/etc/passwd"}]})",
         "scenes[0] key 'file': \"/etc/passwd\" must be relative to "},
        {R"({"scenes": [{"name": "A", "file": "../secret.json"}]})",
         "scenes[0] key 'file': \"../secret.json\" must not leave "},
        {R"({"scenes": [{"name": "A", "file": "scenes/../../secret.json"}]})",
         "scenes[0] key 'file': \"scenes/../../secret.json\" must not leave "},
        {R"({"scenes": [{"name": "A", "file": "scenes/"}]})", "scenes[0] key 'file': \"scenes/\" does not name a file"},
        {R"({"scenes": [{"name": "A", "file": "a.json"},]})", "malformed JSON at line 1, column "},
    };
    TempDir dir;
    const fs::path file = dir.path() / "build-list.json";
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.json);
        writeFile(file, c.json);
        // The folder that holds the list is also passed as the asset root, the base against which
        // the "file" entries are checked.
        std::string message = errorOf([&] { loadBuildList(file, dir.path()); });
        std::string expected = file.string() + ": " + c.expected;
        EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
    }
    // A list that cannot be opened is reported in the same form as a missing settings file, with
    // the path first.
    EXPECT_EQ(errorOf([&] { loadBuildList(dir.path() / "none.json", dir.path()); })
                  .rfind((dir.path() / "none.json").string() + ": cannot open", 0),
              0u);
}

} // namespace
} // namespace sc
