// Files that used to crash the game or be read wrongly without a word: each must be refused
// with a message naming the file, the place and what is wrong, and nothing else thrown.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonReader.h"
#include "platform/core/SceneLoader.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

const fs::path kHostile = fs::path(STILTCAR_TEST_DATA) / "hostile";

class Numbers : public Behaviour {
public:
    int count = 0;
    float ratio = 0;
};

// Each call builds its own log and engine, so a refused scene leaves nothing behind for the next
// case. Only SceneError becomes a message; another exception type escapes and fails the test. A
// file that loads gives "accepted", which holds none of the fragments the cases look for.
std::string loadScene(const fs::path& file) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    engine.types().type<Numbers>("Numbers").field("count", &Numbers::count).field("ratio", &Numbers::ratio);
    engine.setAssetRoot(file.parent_path());
    try {
        loadSceneFile(engine, file);
    } catch (const SceneError& e) {
        return e.what();
    }
    return "accepted";
}

// Error has to be named by the caller, since it is the one exception type that counts as a proper
// refusal; anything else passes through and fails the test.
template <class Error, class F>
std::string messageOf(F&& read) {
    try {
        read();
    } catch (const Error& e) {
        return e.what();
    }
    return "accepted";
}

// For scenes the fixture is the file itself. For settings, lists and resources it is a folder, and
// the reader adds the file name it needs.
struct Case {
    const char* fixture; // under tests/data/hostile
    std::function<std::string(const fs::path&)> read;
    std::vector<const char*> says;
};

std::string settings(const fs::path& f) {
    return messageOf<BuildSettingsError>([&] { loadBuildSettings(f / "build-settings.json"); });
}
std::string list(const fs::path& f) {
    return messageOf<BuildSettingsError>([&] { loadBuildList(f / "build-list.json", f); });
}
std::string resources(const fs::path& f) {
    return messageOf<ResourceError>([&] { Resources().load(f); });
}

// The large whole numbers are chosen to look harmless once cut to 32 bits: 4294967356 is 2^32 + 60
// and would become 60, and 4294967301 would become 5. 1e+39 lies above the largest float, about
// 3.4e38.
TEST(HostileInputTest, EachFileIsRefusedNamingTheFileAndThePlace) {
    const Case cases[] = {
        {"deep-settings", settings, {"build-settings.json", "line 1, column ", "deeper than 256"}},
        {"deep-sounds", resources, {"sounds.json", "deeper than 256"}},
        {"overflow-textures", resources, {"textures.json", "Sky.width", "too large"}},
        {"wrong-type-textures", resources, {"textures.json", "texture \"Sky\"", "\"width\"", "\"wide\""}},
        {"frame-rate-wraps", settings, {"build-settings.json", "targetFrameRate", "4294967356"}},
        {"duplicate-settings", settings, {"build-settings.json", "displayName", "given twice"}},
        {"duplicate-list", list, {"build-list.json", "scenes[0].file", "given twice"}},
        {"float-overflow.json", loadScene, {"float-overflow.json", "'Gauge'", "field 'ratio'", "1e+39"}},
        {"int-wraps.json", loadScene, {"int-wraps.json", "'Gauge'", "field 'count'", "4294967301"}},
        {"duplicate-scene.json", loadScene, {"duplicate-scene.json", "objects[0].components[0].count", "twice"}},
        {"deep-scene.json", loadScene, {"deep-scene.json", "deeper than 256"}},
    };
    for (const Case& c : cases) {
        const std::string message = c.read(kHostile / c.fixture);
        SCOPED_TRACE(std::string(c.fixture) + ": " + message);
        for (const char* part : c.says) EXPECT_NE(message.find(part), std::string::npos) << part;
        // Bounds the message even when the fixture nests deeply, so that the offending text is not
        // copied whole into the log.
        EXPECT_LT(message.size(), 300u);
    }
}

TEST(HostileInputTest, NestingFarPastTheLimitIsRefusedBeforeAnyValueIsMade) {
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    try {
        parseJson(deep);
        FAIL() << "accepted";
    } catch (const JsonSyntaxError& e) {
        // The opening brace is level 1 and the text before the first bracket takes 6 columns.
        // Brackets in columns 7 to 261 reach level 256, so the one in column 262 is the first too
        // deep.
        EXPECT_STREQ(e.what(), "line 1, column 262: nested deeper than 256 levels");
    }
    // Exactly at the limit is still JSON.
    EXPECT_NO_THROW(parseJson(std::string(256, '[') + std::string(256, ']')));
    // Brackets inside strings are text, not nesting.
    EXPECT_NO_THROW(parseJson("[\"" + std::string(1000, '[') + "\\\"\"]"));
}

// An empty result means the number does not fit. A double is taken as an int when it is whole and
// in range, so 3.0 passes while 2.5 and 2147483648, one above the largest int, do not. Text is not
// converted, even when it spells a number.
TEST(HostileInputTest, NumbersAreTakenOnlyWhereTheyFit) {
    using nlohmann::json;
    EXPECT_EQ(jsonAs<int>(json(7)), 7);
    EXPECT_EQ(jsonAs<int>(json(3.0)), 3);
    EXPECT_EQ(jsonAs<int>(json(-2147483648LL)), -2147483648);
    EXPECT_FALSE(jsonAs<int>(json(2147483648LL)));
    EXPECT_FALSE(jsonAs<int>(json(4294967301ULL)));
    EXPECT_FALSE(jsonAs<int>(json(1e300))); // converting would be undefined
    EXPECT_FALSE(jsonAs<int>(json(2.5)));
    EXPECT_FALSE(jsonAs<unsigned>(json(-1)));
    EXPECT_FALSE(jsonAs<float>(json(1e39)));
    EXPECT_EQ(jsonAs<float>(json(-3.5)), -3.5f);
    EXPECT_EQ(jsonAs<double>(json(1e300)), 1e300);
    EXPECT_FALSE(jsonAs<float>(json("1")));
}

TEST(HostileInputTest, QuotesAreCutBeforeTheyAreMade) {
    using nlohmann::json;
    // Written out in full this array is over ten million characters, so building the whole text
    // just to keep its start would be costly.
    json big = json::array();
    for (int i = 0; i < 100000; ++i) big.push_back(std::string(100, 'x'));
    const std::string q = quoteJson(big);
    // 40 kept characters and the three dots.
    EXPECT_EQ(q.size(), 43u);
    EXPECT_TRUE(q.starts_with("[\"xxx")) << q;
    EXPECT_TRUE(q.ends_with("...")) << q;
    EXPECT_EQ(quoteJson(json::parse(R"({"a":[1,2],"b":null})")), R"({"a":[1,2],"b":null})");
    // A cut through a two-byte character does not make the quote throw.
    EXPECT_NO_THROW(quoteJson(json(std::string(40, 'a') + "\xC3\xA9"), 40));
}

} // namespace
} // namespace sc::test
