/*
 * Checks which addresses the game can have opened, how such requests are written to the log, and
 * how a desktop hands an address to an opener program. The first tests go through DeviceServices
 * on an engine with the platform installed and read the outcome back from the log. The desktop
 * tests drive DesktopDeviceBackend directly, without an engine, and there an empty text from
 * openUrl() means that the opener was started.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/DesktopDeviceBackend.h"
#include "platform/sdk/DeviceServices.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

// Compares whole lines, so an address that merely appears inside a refusal does not count as
// opened.
bool logged(const Log& log, const std::string& text) {
    for (const std::string& line : log.lines())
        if (line == text) return true;
    return false;
}

class DeviceServicesTest : public ::testing::Test {
protected:
    DeviceServicesTest() : engine(log) {
        log.setEcho(false);
        installPlatform(engine);
    }
    // Declared before the engine, which is built on it: members are destroyed in reverse order, so
    // the log outlives the engine.
    Log log;
    Engine engine;
};

struct AddressCase {
    const char* address;
    bool opened;
};

class LinkAddresses : public DeviceServicesTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(LinkAddresses, OnlyStoreAndWebAddressesWithoutSpacesAreOpened) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(DeviceServices::of(engine).openUrl(c.address), c.opened);
    // An opened address is logged exactly as given; a refused one must leave no such line behind.
    if (c.opened) EXPECT_TRUE(logged(log, std::string("open-url ") + c.address));
    else EXPECT_FALSE(logged(log, std::string("open-url ") + c.address));
}

INSTANTIATE_TEST_SUITE_P(Table, LinkAddresses,
                         ::testing::Values(AddressCase{"market://details?id=", true},
                                           AddressCase{"market://details?id=com.a", true},
                                           AddressCase{"https://example.com/p?q=1", true},
                                           AddressCase{"http://example.com", true},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"javascript:alert(1)", false},
                                           AddressCase{"HTTPS://example.com", false},
                                           AddressCase{"https://a b", false},
                                           AddressCase{"https://a\n--flag", false},
                                           AddressCase{"", false}));

TEST_F(DeviceServicesTest, ARefusalIsLoggedOnOneLineWithWhy) {
    // The address holds a real line break; the log shows it as a backslash and an n, which keeps
    // the refusal on one line.
    DeviceServices::of(engine).openUrl("ftp://x\ny");
    EXPECT_TRUE(logged(log, "open-url refused ftp://x\\ny: only market, https and http links are opened"));
}

TEST_F(DeviceServicesTest, ASharedTextIsLoggedWithItsLineBreaksWritten) {
    DeviceServices::of(engine).shareText("\nPlay this\\game\n\n");
    // Backslashes of the text itself are doubled, so they cannot be mistaken for the start of a
    // written line break.
    EXPECT_TRUE(logged(log, "share \\nPlay this\\\\game\\n\\n"));
}

TEST_F(DeviceServicesTest, QuitEndsTheRunWithItsStatus) {
    DeviceServices::of(engine).quit(0);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitStatus(), 0);
}

struct DesktopCase {
    const char* address;
    const char* handedOn; // "" for refused
};

class DesktopAddresses : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopAddresses, AStoreAddressOpensTheStoresWebPage) {
    DesktopDeviceBackend desktop("https://store.example/app?id=");
    std::string why;
    EXPECT_EQ(desktop.desktopAddress(GetParam().address, why), GetParam().handedOn) << why;
    // A reason is given exactly when the address is refused, so the two results must agree in each
    // row.
    EXPECT_EQ(why.empty(), std::string(GetParam().handedOn) != "");
}

// What follows "id=" is percent-encoded before it joins the store page's address: "%2F" becomes
// "%252F" because its percent sign is encoded too. A store search has no such identifier and is
// refused, while a web address passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Table, DesktopAddresses,
                         ::testing::Values(DesktopCase{"market://details?id=com.a.b", "https://store.example/app?id=com.a.b"},
                                           DesktopCase{"market://details?id=", "https://store.example/app?id="},
                                           // An identifier cannot add to the page's address.
                                           DesktopCase{"market://details?id=a&b=%2F#x", "https://store.example/app?id=a%26b%3D%252F%23x"},
                                           DesktopCase{"market://search?q=cars", ""},
                                           DesktopCase{"https://example.com/a", "https://example.com/a"}));

TEST(DesktopDevice, WithoutAStorePrefixAStoreAddressIsRefused) {
    DesktopDeviceBackend desktop("");
    std::string why;
    EXPECT_EQ(desktop.desktopAddress("market://details?id=a", why), "");
    EXPECT_NE(why.find("storePagePrefix"), std::string::npos);
}

TEST(DesktopDevice, TheOpenerGetsTheAddressAsItsOneArgumentWithNoShellBetween) {
    TempDir dir;
    const fs::path opener = dir.path() / "opener";
    const fs::path record = dir.path() / "args";
    {
        // The inner block closes the stream before the script is started: its text has to be on
        // disk, and Linux does not run a file that is still open for writing.
        std::ofstream s(opener);
        // The script records how many arguments it got and the first of them, joined by a bar.
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << "'\n";
    }
    // A newly written file has no execute permission, and without it the opener could not start.
    fs::permissions(opener, fs::perms::owner_all);
    DesktopDeviceBackend desktop("https://store.example/app?id=", opener.string());
    // A shell would split this at the semicolon and run the parts in $( ) and backquotes, leaving
    // a file named x. The opener must see these characters as plain text.
    const std::string address = "https://example.com/a;touch${IFS}x&b=$(id)`id`";
    EXPECT_EQ(desktop.openUrl(address), "");
    // The opener runs as a process of its own, so its record is waited for, at most 300 times 10
    // ms, or about 3 seconds. An empty file is not enough, because the shell creates it before
    // printf writes to it.
    for (int i = 0; i < 300 && !(fs::exists(record) && fs::file_size(record) > 0); ++i) {
        desktop.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + address);
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
}

TEST(DesktopDevice, AnOpenerThatCannotStartSaysSo) {
    DesktopDeviceBackend desktop("", "/nonexistent/opener");
    EXPECT_NE(desktop.openUrl("https://example.com").find("cannot start /nonexistent/opener"), std::string::npos);
}

} // namespace
} // namespace sc::test
