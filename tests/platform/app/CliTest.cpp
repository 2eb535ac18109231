// Runs the built game executable the way a player, a developer and CI do.
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves the declaration of this variable to the program. start() hands it to posix_spawn,
// so a game started by a test inherits this process's environment, with whatever the test has set
// or unset before.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The build list that play() passes with --config. Tests that call run() without --config start
// the game on its own configuration instead.
const fs::path kFixtureConfig = fs::path(STILTCAR_TEST_DATA) / "scenes" / "build-settings.json";

// Reads the file as raw bytes. A file that cannot be opened gives an empty string and no
// exception, so a missing log or report shows up as a failed search in the test that reads it.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content, so one test can reuse scriptFile() for script after script. The
// parent folder must already exist, because ofstream makes no folders.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

using sc::test::TempDir;

// What one finished run left behind. The status is coded as exitStatusOf() does it, and -1 stands
// until run() has filled it in.
struct Result {
    int status = -1;
    std::string out, err;
};

// Starts the game with its standard output and error going to files.
pid_t start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    // The program's own path goes first because argv[0] is by convention the program, and the
    // arguments the game parses begin at argv[1].
    std::vector<std::string> all{STILTCAR_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // posix_spawn takes an array of plain char pointers that ends with a null one. The pointers
    // lead into the strings of `all`, so `all` must not be changed between this loop and the
    // spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The files are opened in the child, as its descriptors 1 and 2, and the test's own output is
    // not touched. O_TRUNC drops what an earlier run wrote, so a test that starts the game several
    // times reads just the latest run's text.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, and `pid` has a meaning only
    // when that number is 0.
    const int rc = posix_spawn(&pid, STILTCAR_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " STILTCAR_EXE);
    return pid;
}

// Blocks until the child has ended and starts the wait again when a signal interrupts it. An exit
// gives the program's own code; death by a signal gives 128 plus its number, as shells report it,
// so SIGKILL (9) reads as 137. The wait also reaps the child, so a pid must be passed here once
// and not again after another waitpid has collected it.
int exitStatusOf(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Gives a test its own pair of folders and the ways to run the game in them. gtest builds a new
// fixture object for each test, so settings stored by one test are not there for the next. run()
// takes the bare command line; play() adds the headless options, the fixture build and a script,
// and goes through run().
class CliTest : public ::testing::Test {
protected:
    // The output files are read after the wait, when the child can write no more. Their content is
    // copied into the Result because the next run in the same test truncates the same two files.
    Result run(std::vector<std::string> args) {
        const pid_t pid = start(args, scratch / "stdout", scratch / "stderr");
        Result r;
        r.status = exitStatusOf(pid);
        r.out = readFile(scratch / "stdout");
        r.err = readFile(scratch / "stderr");
        return r;
    }
    // A headless run of the fixture build with a script, in `dataDir`.
    Result play(const std::string& script, const fs::path& dataDir, std::vector<std::string> more = {}) {
        // The script file is shared by all plays of a test, so a run must have ended before the
        // next play() rewrites it.
        writeFile(scriptFile(), script);
        std::vector<std::string> args{"--headless", "--config", kFixtureConfig.string(), "--data-dir", dataDir.string(),
                                      "--script", scriptFile().string()};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }
    fs::path scriptFile() const { return scratch / "run.play"; }

    // Scripts, captured output, logs and reports go here, apart from `data`, so that what the
    // tests look for in the data folder is not mixed with their own files.
    TempDir scratch;
    // Passed as --data-dir. Two runs of one test with this same folder share their stored
    // settings, which the persistence tests rely on.
    TempDir data;
};

// The version line is compared whole, down to its line break, while the help text is just searched
// for the options, so its wording can change freely.
TEST_F(CliTest, VersionAndHelpPrintAndExitZero) {
    Result v = run({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "stiltcar " STILTCAR_VERSION "\n");
    Result h = run({"--help"});
    EXPECT_EQ(h.status, 0);
    for (const char* option : {"--headless", "--data-dir DIR", "--config FILE", "--scene NAME", "--script FILE",
                               "--log FILE", "--frames N", "--level N", "--record FILE", "--version"})
        EXPECT_NE(h.out.find(option), std::string::npos) << option;
}

TEST_F(CliTest, ABadCommandLineOrAGameThatCannotStartExitsWithTwoAndSaysWhy) {
    // A run without --headless must find no display, even on a desktop.
    unsetenv("DISPLAY");
    // These take effect in the game because start() passes on `environ` as it is at that moment.
    // They stay unset for the rest of this test process.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const std::string dir = data.path().string();
    const std::string config = kFixtureConfig.string();
    // A valid JSON object that lacks just displayName, for the case below that expects the missing
    // key to be named.
    writeFile(scratch / "no-name.json", R"({"applicationId": "com.stiltcar.x"})");
    // The message is a part of standard error, not the whole of it, so a case can leave out what
    // surrounds it.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The first cases fail while the options are read. The later ones pass valid options up to the
    // one thing that is wrong, so that the run gets as far as the configuration, the scene, the
    // script or an output file. Where they give --frames 1, it also bounds the run should the game
    // start after all, so the test fails instead of hanging.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--frames"}, "option --frames needs a value"},
        {{"--headless", "--frames", "ten"}, "option --frames needs a whole number of frames (0 or more), found 'ten'"},
        {{"--headless", "--quality", "ultra"}, "option --quality needs auto, lowest, low or high, found 'ultra'"},
        {{"--headless", "stray"}, "unexpected argument 'stray'"},
        // Nothing would end the run: refused at once rather than spinning silently.
        {{"--headless"}, "option --headless needs --script FILE or --frames N to end the run"},
        {{"--headless", "--level", "3"}, "option --headless needs --script FILE or --frames N"},
        {{"--headless", "--scene", "First", "--scene", "Second"}, "option --scene is given twice"},
        {{"--headless", "--level", "8"}, "option --level needs a level 0 to 7, found '8'"},
        {{"--headless", "--level", "-1"}, "option --level needs a level 0 to 7, found '-1'"},
        {{"--headless", "--level", "two"}, "option --level needs a level 0 to 7, found 'two'"},
        {{"--data-dir", dir, "--config", config}, "run with --headless"},
        {{"--headless", "--data-dir", dir, "--config", (scratch / "missing.json").string(), "--frames", "1"}, "missing.json: cannot open"},
        {{"--headless", "--data-dir", dir, "--config", (scratch / "no-name.json").string(), "--frames", "1"},
         "no-name.json: key 'displayName': missing"},
        {{"--headless", "--data-dir", dir, "--config", config, "--scene", "Nowhere", "--frames", "1"},
         "--scene Nowhere: no such scene in"},
        {{"--headless", "--data-dir", dir, "--config", config, "--scene", "Broken", "--frames", "1"}, "Broken.json"},
        {{"--headless", "--data-dir", dir, "--config", config, "--script", (scratch / "none.play").string()},
         "none.play: cannot read"},
        {{"--headless", "--data-dir", dir, "--config", config, "--log", (scratch / "no/such/dir.log").string(), "--frames", "1"},
         "dir.log: cannot open for writing"},
        {{"--headless", "--data-dir", dir, "--config", config, "--record", (scratch / "no/such/run.play").string(), "--frames", "1"},
         "--record " + (scratch / "no/such/run.play").string() + ": cannot open for writing"},
        {{"--headless", "--record"}, "option --record needs a value"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args);
        std::string shown;
        // The command line is joined again to tell in a failure message which case it was.
        for (auto& a : c.args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\n  stderr: " << r.err;
    }
}

// Pins the difference between the exit codes: 0 when the script ran through, 1 when the script
// itself failed, be it a false expectation or a line that cannot be parsed. Code 2 is left to a
// game that cannot start or load.
TEST_F(CliTest, AScriptEndsTheRunWithItsOutcome) {
    struct Case {
        const char* script;
        int status;
        std::string err; // the whole of standard error
    };
    const std::string file = scriptFile().string();
    // The failing lines stand second in their scripts so that the reported number 2 shows real
    // line counting. The second script starts in First, as no --scene is given, and so finds First
    // where it expects Second.
    const Case cases[] = {
        {"expect scene First\n"
         "expect text Menu/Title First\n"
         "expect active Menu/Options false\n"
         "expect log \"loading scene 0\"\n"
         "load Second\n"
         "frames 1\n"
         "expect field \"Main Camera\" Camera.fieldOfView == 45\n",
         0, ""},
        {"frames 2\nexpect scene Second\nframes 1\n", 1, file + ":2: expected scene Second, found \"First\"\n"},
        {"frames 1\njump\n", 1, file + ":2: unknown command \"jump\""},
    };
    for (const Case& c : cases) {
        Result r = play(c.script, data.path());
        EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.err;
        // A failing case may give just the start of the message, as the unknown command does, so
        // the comparison is cut to its length. The first line break must then be the last
        // character, which rules out a second line.
        if (c.status == 1) {
            // One line, starting with FILE:LINE:.
            EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.script;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        } else {
            // A script that passes must leave standard error empty, so any stray warning fails the
            // case.
            EXPECT_EQ(r.err, c.err);
        }
    }
}

// The script is well formed and under way when the load fails, yet the status is 2 and not the 1
// of a failed expectation. The message has to name both the file and the key in it.
TEST_F(CliTest, ASceneThatFailsToLoadLaterInTheRunExitsWithTwo) {
    Result r = play("load Broken\nframes 3\nexpect scene Broken\n", data.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Broken.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("fieldOfView"), std::string::npos) << r.err;
}

TEST_F(CliTest, SceneFramesAndLogOptionsDoWhatTheySay) {
    // The script holds no load command, so the scene can be Second just because the option chose
    // the starting scene.
    EXPECT_EQ(play("expect scene Second\n", data.path(), {"--scene", "Second"}).status, 0);
    // This script would fail after 100 s of game time; three frames end the run first.
    Result r = play("until log \"never written\" within 100\n", data.path(), {"--frames", "3"});
    // A run cut short by --frames counts as passed, even with an `until` still waiting.
    EXPECT_EQ(r.status, 0) << r.err;
    const fs::path logFile = scratch / "game.log";
    EXPECT_EQ(play("frames 1\n", data.path(), {"--log", logFile.string()}).status, 0);
    EXPECT_NE(readFile(logFile).find("loading scene 0 \"First\""), std::string::npos) << readFile(logFile);
}

TEST_F(CliTest, LevelStoresTheLevelAndStartsInTheGameplayScene) {
    // The packaged game, on a fresh data folder, as the README's recipe runs it.
    const fs::path fresh = data / "fresh";
    // run() is used here instead of play(), because play() would add the fixture configuration,
    // which has no GamePlay scene to start in.
    writeFile(scriptFile(), "expect scene GamePlay\nexpect setting int level_number == 3\n"
                            "expect field \"Main Camera\" missionstart_GGegone.Num == 3\n");
    Result r = run({"--headless", "--data-dir", fresh.string(), "--level", "3", "--script", scriptFile().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The level stays stored for the next start.
    writeFile(scriptFile(), "expect setting int level_number == 3\n");
    // No --level this time, but the same data folder: the 3 has to come from what the first run
    // stored. The lone expectation needs no frame, so it reads the setting as loaded.
    r = run({"--headless", "--data-dir", fresh.string(), "--script", scriptFile().string()});
    EXPECT_EQ(r.status, 0) << r.err;
}

// A run driven only by input (keys, a held axis, frame times that change) and recorded, then
// played back in a fresh data folder, ends the same way: the same dialog, the same time.
TEST_F(CliTest, ARecordedRunPlaysBackToTheSameEnd) {
    const fs::path recording = scratch / "recorded.play";
    // The level's own keys-only win, its frame times changed and an axis held once the car has
    // reached the finish block and waits there for the success dialog.
    std::istringstream win(readFile(fs::path(STILTCAR_SOURCE_ASSETS).parent_path() / "tests/scripts/level2-win-keys.play"));
    std::string drive, read;
    bool started = false;
    // Copies the lines between the load and the wait for the dialog, without comments. `started`
    // is updated after it is tested, so the load line itself is left out: --level 2 already starts
    // in that scene. For example "load GamePlay", "# go", "key down LeftShift" gives just the key
    // line.
    while (std::getline(win, read) && !read.starts_with("until active SuccessDialog")) {
        if (started && !read.starts_with("#")) drive += read + "\n";
        started = started || read == "load GamePlay";
    }
    // Stops with a clear message if the borrowed script no longer has the two marker lines in the
    // expected form, rather than letting an empty drive time out later.
    ASSERT_TRUE(started && !drive.empty()) << "level2-win-keys.play has no drive after its load";
    // The changed frame times make 40 x 0.021 + 5 x 0.0125 = 0.9025 s of game time, which a
    // playback at an even 1/60 s would miss. The two prints come last and in this order because
    // the parsing below takes the position from the line after the time.
    writeFile(scriptFile(), drive + "until field car1 RigidBody.constraints == 126 within 30\n"
                                    "dt 0.021\nframes 40\ndt 0.0125\naxis Horizontal 0.25\nframes 5\n"
                                    "axis Horizontal 0\ndt 0.016666666666666666\n"
                                    "until active SuccessDialog true within 30\nkey up Up\nframes 3\n"
                                    "print text HUD/SuccessDialog/FinalTime\nprint position car1\n");
    Result first = run({"--headless", "--data-dir", (data / "first").string(), "--level", "2", "--record",
                        recording.string(), "--script", scriptFile().string()});
    ASSERT_EQ(first.status, 0) << first.err;
    // `at` is the opening quote of the printed text, and the cut runs to the end of the line, so
    // `shown` keeps both quotes and can go into the second script as one quoted word.
    const auto at = first.out.find("\"Time recorded: ");
    ASSERT_NE(at, std::string::npos) << first.out;
    const std::string shown = first.out.substr(at, first.out.find('\n', at) - at);
    // Where the car stopped, to the printed precision: a frame's time or input off shows here.
    const auto nl = first.out.find('\n', at) + 1;
    // A printed line has the form FILE:LINE: X Y Z. The search for ": " starts at this line and
    // skips that prefix, so "run.play:30: 1 2 3" would give "1 2 3".
    const std::string stoppedAt = first.out.substr(first.out.find(": ", nl) + 2, first.out.find('\n', nl) - first.out.find(": ", nl) - 2);

    const std::string recorded = readFile(recording);
    // The level setting and the scene load come from --level and not from the script. They have to
    // be in the recording, as the playback below is started without that option.
    for (const char* line : {"setting int level_number 2\n", "load GamePlay\n", "key down LeftShift\n",
                             "dt 0.021\n", "axis Horizontal 0.25\n", "key up Up\n"})
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;

    // The recording is itself a script, so the checks are simply added after it. The last number
    // is the tolerance for the position.
    writeFile(scriptFile(), recorded + "expect active HUD/SuccessDialog true\nexpect text HUD/SuccessDialog/FinalTime " +
                                shown + "\nexpect position car1 " + stoppedAt + " 0.0001\n");
    // A second data folder keeps settings stored by the first run from helping the playback.
    Result again = run({"--headless", "--data-dir", (data / "again").string(), "--script", scriptFile().string()});
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST_F(CliTest, YesInTheMainMenusExitDialogQuitsWithStatusZero) {
    // The packaged game from its first scene; the frame report shows how soon it stopped (the
    // script would otherwise wait out 100 s, cut to 600 frames).
    writeFile(scriptFile(), "network offline\nuntil scene MainMenu within 2\nframes 1\nclick Menu/Exit\nframes 1\n"
                            "click ExitDialog/Box/Yes\nwait 100\n");
    const fs::path report = scratch / "frames.txt";
    // The status alone would prove nothing, since a run cut off at 600 frames also ends with 0.
    // The number of frames in the report tells the two apart.
    Result r = run({"--headless", "--data-dir", data.path().string(), "--script", scriptFile().string(), "--frames", "600",
                    "--frame-report", report.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string frames = readFile(report);
    ASSERT_TRUE(frames.starts_with("frames ")) << frames;
    // substr(7) skips "frames " and stoi stops at the line break. The limit of 20 covers the way
    // to the menu as well as the clicks.
    EXPECT_LT(std::stoi(frames.substr(7)), 20) << frames;
}

TEST_F(CliTest, ASettingWrittenByOneRunIsReadByTheNextInTheSameDataDir) {
    ASSERT_EQ(play("setting int Coins 42\nsetting string Name \"Ann Lee\"\n", data.path()).status, 0);
    EXPECT_TRUE(fs::exists(data / "settings.sqlite"));
    Result r = play("expect setting int Coins == 42\nexpect setting string Name \"Ann Lee\"\n", data.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // The same expectation fails with 1 in another folder, which shows that the setting belongs to
    // its data folder and not to the user or the machine.
    TempDir other;
    EXPECT_EQ(play("expect setting int Coins == 42\n", other.path()).status, 1);
}

// Reads an int setting from the game's file while the game runs; nothing when it is not there yet.
std::optional<long long> peekInt(const fs::path& file, const char* key) {
    // SQLite can give out a handle even when opening fails, so the close below is not tied to
    // success. Closing a null handle does nothing.
    sqlite3* db = nullptr;
    std::optional<long long> value;
    // Read-only and without the create flag, so that looking too early fails instead of leaving an
    // empty database for the game to find.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The game may hold a lock while it writes; wait up to a second for it instead of failing
        // at once.
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* stmt = nullptr;
        // Preparing also fails while the table does not exist yet, which leaves the value empty
        // like a missing row.
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        }
        // The statement goes first, because sqlite3_close refuses a connection that still has one
        // open.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

TEST_F(CliTest, ARunKilledRightAfterASettingWriteLosesNothing) {
    // The long wait keeps the game alive after the write, so that the kill is what ends it.
    writeFile(scriptFile(), "setting int Coins 7\nwait 100000\n");
    const pid_t pid = start({"--headless", "--config", kFixtureConfig.string(), "--data-dir", data.path().string(),
                             "--script", scriptFile().string()},
                            scratch / "stdout", scratch / "stderr");
    // Kill it as soon as the write shows in the file (the bound only keeps a broken build from
    // hanging the test).
    bool seen = false;
    int status = 0;
    pid_t ended = 0;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !seen && ended == 0 && std::chrono::steady_clock::now() < until;) {
        // An empty optional compares unequal to 7, so a file, table or row that is not there yet
        // just means another turn.
        seen = peekInt(data / "settings.sqlite", "Coins") == 7;
        if (!seen) {
            // WNOHANG returns 0 while the game runs and its pid once it has ended. In that second
            // case the child is already reaped, so the loop stops and the pid must not be used
            // again.
            ended = waitpid(pid, &status, WNOHANG);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Has to come before the kill: after an early end the pid no longer belongs to this child and
    // could be in use by another process.
    ASSERT_EQ(ended, 0) << "the game ended by itself: " << readFile(scratch / "stderr");
    kill(pid, SIGKILL);
    EXPECT_EQ(exitStatusOf(pid), 128 + SIGKILL);
    // Checked after the kill and the wait, so that a timeout does not leave the game running
    // behind the failed test.
    ASSERT_TRUE(seen) << readFile(scratch / "stderr");
    Result r = play("expect setting int Coins == 7\n", data.path());
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(CliTest, AGarbageSettingsFileIsMovedAsideWithALogLineAndTheGameRuns) {
    const std::string garbage(4096, 'x');
    writeFile(data / "settings.sqlite", garbage);
    const fs::path logFile = scratch / "game.log";
    // With the old file out of use, Coins reads as 0, the value of a setting that is not stored.
    // The write of 3 then goes to a new file, which the last run of this test reads back.
    Result r = play("expect setting int Coins == 0\nsetting int Coins 3\n", data.path(), {"--log", logFile.string()});
    EXPECT_EQ(r.status, 0) << r.err;

    std::vector<fs::path> aside;
    for (auto& entry : fs::directory_iterator(data.path()))
        if (entry.path().filename().string().starts_with("settings.sqlite.corrupt-")) aside.push_back(entry.path());
    // Exactly one copy, so that a single bad file is moved once and not again within the run.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), garbage); // kept as it was
    const std::string log = readFile(logFile);
    EXPECT_NE(log.find(aside[0].filename().string()), std::string::npos) << log;

    EXPECT_EQ(play("expect setting int Coins == 3\n", data.path()).status, 0);
}

} // namespace
