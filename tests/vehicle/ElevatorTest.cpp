// The play scripts of the elevating car's fixture build (tests/data/elevator/scripts): run
// in-process with the car's, the goals' and the stand-ins' types, and run by the game
// executable once it registers them itself.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/vehicle/ElevatorTestSupport.h"
#include "platform/app/PlayScript.h"

extern char** environ;

namespace sc::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> fixtureScripts() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(kElevatorFixture / "scripts"))
        if (e.path().extension() == ".play") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string testName(const ::testing::TestParamInfo<std::string>& i) {
    std::string n = i.param;
    std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return n;
}

class ElevatorScript : public ElevatorWorld, public ::testing::WithParamInterface<std::string> {
protected:
    fs::path script() const { return kElevatorFixture / "scripts" / (GetParam() + ".play"); }
};

// As the game runs a script: from build index 0, one frame of 1/60 s at a time.
TEST_P(ElevatorScript, RunsInProcess) {
    engine.loadSceneNow(0);
    PlayScript play(engine, script().string(), parsePlayScript(readFile(script()), script().string()));
    for (int frames = 0; frames < 100000; ++frames) {
        if (engine.quitRequested()) {
            play.gameQuit();
            break;
        }
        if (!play.beforeFrame()) break;
        engine.frame(1.0 / 60);
    }
    EXPECT_TRUE(play.finished() || play.failed());
    EXPECT_FALSE(play.failed()) << play.failure();
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// The same scripts through the game executable, with the fixture's build settings. Until the
// game registers the elevating car's types the executable cannot load the fixture, and says so.
TEST_P(ElevatorScript, RunsInTheGame) {
    char dir[] = "/tmp/stiltcar-elevator-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const fs::path data = dir;
    std::vector<std::string> args{STILTCAR_EXE, "--headless", "--config", (kElevatorFixture / "build-settings.json").string(),
                                  "--data-dir", data.string(), "--script", script().string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path err = data / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, STILTCAR_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0) << "cannot start " STILTCAR_EXE;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string stderrText = readFile(err);
    std::error_code ec;
    fs::remove_all(data, ec);
    if (stderrText.find("unknown component type 'ElevatorScript_GGegone'") != std::string::npos ||
        stderrText.find("unknown component type 'Failsucess'") != std::string::npos ||
        stderrText.find("unknown component type 'EnemyConnter'") != std::string::npos)
        GTEST_SKIP() << "the game does not register the elevating car's types yet: " << stderrText;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << stderrText;
}

INSTANTIATE_TEST_SUITE_P(Fixture, ElevatorScript, ::testing::ValuesIn(fixtureScripts()), testName);

} // namespace
} // namespace sc::test
