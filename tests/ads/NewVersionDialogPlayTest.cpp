// The game itself against a configuration server on loopback: the player answers the
// new-version dialog of the start-up scene with its buttons.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/StringCipher.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

// Plays the real game executable in a child process, once for each row of a table of player
// answers. A case fills a temporary directory with settings, an encrypted address file and a play
// script; the address file leads the game to a configuration served on loopback. The script's
// expectations run inside the game, and the test then judges the run by its exit status and by the
// server's hit count. All files and the route must be in place before the child starts.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// PackageB is the entry that matters to these tests: its file name com.example.game.png, without
// the extension, becomes the id in the expected market address. The argument is inserted
// unescaped, so it must hold no quotes or markup.
std::string configuration(const std::string& forceOnCancel) {
    return "<Configuration><IDs AdmobBanner=\"abcdefg\" AdmobInter=\"abcdef\" LeadboltAppTrackerID=\"lbcde\" "
           "HeyZapPublisherKey=\"hzkey1\" GoogleAnalyticsID=\"gaid01\" TesslAdID=\"tessl\" StartApp=\"s1t2a3r\" "
           "BackFillEnabled=\"true\" PackageA=\"https://icons.example/com.example.a.png\" "
           "PackageB=\"https://icons.example/com.example.game.png\" PackageC=\"https://icons.example/c.png\" "
           "PackageD=\"https://icons.example/d.png\" PackageE=\"https://icons.example/e.png\" FlurryID=\"key\" "
           "ShowNewVersionDialog=\"1\" ShowMiniAdIconOnGameStart=\"0\" LoadingWaitTimeOnGameStart=\"0.5\" "
           "ForceDownloadNewGameOnCancelButtonClick=\"" + forceOnCancel + "\" EnableDelayForbuttonsOnDialogs=\"1\" "
           "EnableDelayForLevelSelectionLoadingPanel=\"0\" ShowBigBannerOnGameStart=\"1\" _bannerAdUnitId=\"b\" "
           "_BigBannerAdUnitId=\"big\" _interstitialOnSelectionId=\"menus\" _interstitialOnGpEndId=\"end\" "
           "_interstitialOnExit=\"exit\" _VideoOnRewardId=\"video\" _NativeAdID=\"native\" xmlURL=\"https://x/\"/>"
           "</Configuration>";
}

struct DialogCase {
    const char* name;
    // May hold several lines joined by newlines, but without a final one, because the test appends
    // it.
    const char* action; // the player's answer, as script lines
    const char* forceOnCancel;
    bool storeOpened;
};

class NewVersionDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(NewVersionDialog, ItsButtonsOpenTheNewGamesStorePageOnlyWhenTheyShould) {
    const DialogCase& c = GetParam();
    LoopbackServer server;
    server.route("/ads.xml", {200, configuration(c.forceOnCancel)});
    TempDir dir;
    const fs::path streaming = dir.path() / "streaming";
    fs::create_directories(streaming);

    // The packaged build, online, with an address file that points at the server.
    nlohmann::json settings = nlohmann::json::parse(readAll(fs::path(STILTCAR_SOURCE_ASSETS) / "build-settings.json"));
    // The altered settings are saved in the temporary directory, so the folders the game reads
    // from are named explicitly.
    settings["assets"] = STILTCAR_SOURCE_ASSETS;
    settings["streamingAssets"] = streaming.string();
    settings["network"] = "online";
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file before the child process reads it. The address file and the script rely on
    // the same thing.
    std::ofstream(dir.path() / "build-settings.json") << settings.dump(1);
    // File name and encryption password both come from the settings handed to the game, so the two
    // sides agree even if the packaged values change.
    std::ofstream(streaming / (settings["applicationId"].get<std::string>() + ".xml"))
        << StringCipher::Encrypt("<A><IDs xmlURL=\"" + server.url("/ads.xml") + "\"/></A>",
                                 settings["addressFilePassword"].get<std::string>());

    // The first line holds the script until the dialog shows; an answer sent earlier would have
    // nothing to act on. The two frames after the answer let it take effect before the panels are
    // checked. A case with storeOpened false turns the log line into "expect not", so a store page
    // opened by mistake fails the run too.
    std::ofstream(dir.path() / "run.play") << "until active DownloadNewGameDialog true within 15\n"
                                              "expect active Loading_Panel/Spinner false\n"
                                              "expect log \"analytics: Game started\"\n"
                                           << c.action << "\n"
                                           << "frames 2\n"
                                              "expect active DownloadNewGameDialog false\n"
                                              "expect active Loading_Panel_NativeAd true\n"
                                              "expect enabled Loading_Panel_NativeAd NativeAdScene true\n"
                                           << (c.storeOpened ? "expect " : "expect not ")
                                           << "log \"open-url market://details?id=com.example.game\"\n"
                                              "until scene MainMenu within 15\n"
                                              "expect setting int EnableDelayForbuttonsOnDialogs == 1\n";
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    // Each path is quoted so that a space in it does not split the argument. The two output
    // streams go to separate files, and the error file is quoted in the failure message.
    const std::string command = std::string("\"") + STILTCAR_EXE + "\" --headless --config \"" +
                                (dir.path() / "build-settings.json").string() + "\" --data-dir \"" + data.string() +
                                "\" --script \"" + (dir.path() / "run.play").string() + "\" > \"" +
                                (dir.path() / "out").string() + "\" 2> \"" + (dir.path() / "err").string() + "\"";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, and WEXITSTATUS has a meaning only after
    // a normal exit, so this check has to stop the test.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": " << readAll(dir.path() / "err");
    EXPECT_EQ(server.hits("/ads.xml"), 1);
}

// The same Later click appears with the force switch at "0" and at "1", so only the switch can
// account for the different result. The names become parts of test names and must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, NewVersionDialog,
                         ::testing::Values(
                             DialogCase{"download", "click DownloadNewGameDialog/Box/Download", "0", true},
                             DialogCase{"later", "click DownloadNewGameDialog/Box/Later", "0", false},
                             DialogCase{"later_when_forced", "click DownloadNewGameDialog/Box/Later", "1", true},
                             // Keys reach the dialog too: Return takes the focused Download, Right moves to Later.
                             DialogCase{"return_key", "key tap Return", "0", true},
                             DialogCase{"right_then_return", "key tap Right\nframes 2\nkey tap Return", "0", false}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace sc::test
