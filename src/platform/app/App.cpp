/*
 * Turns a command line into one run of the game and an exit status. Options are parsed first, then
 * the script and build settings are read, the frame driver, settings store and engine are set up,
 * and the starting scene is loaded. After that a loop drives frames until the game, the script,
 * the frame limit or the driver ends it. Failures on the way travel as exceptions: bad options and
 * scripts are reported in run, the rest in runApp.
 */
#include "platform/app/App.h"
#include "platform/app/PlatformTypes.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/core/BuildSettings.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/app/FrameDriver.h"
#include "platform/app/HeadlessFrameDriver.h"
#include "platform/core/Log.h"
#include "platform/app/PlayScript.h"
#include "platform/audio/ProceduralSounds.h"
#include "platform/render/ProceduralAssets.h"
#include "platform/app/ReportingFrameDriver.h"
#include "platform/app/RunRecorder.h"
#include "platform/core/Resources.h"
#include "platform/core/SettingsStore.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/DesktopDeviceBackend.h"
#include "platform/sdk/DeviceServices.h"
#include "platform/sdk/ScreenAdsBackend.h"
#include "platform/app/WindowFrameDriver.h"

namespace sc {

namespace {

namespace fs = std::filesystem;

// Parsing does not read this text, so an option added to parseOptions has to be described here as
// well.
constexpr const char* kUsage =
    "usage: stiltcar [options]\n"
    "\n"
    "  --headless       no window, no sound device, no GPU; each frame is 1/60 s, run as fast as possible;\n"
    "                   needs --script or --frames, which end the run\n"
    "  --data-dir DIR   where the stored settings and caches live (default: the per-user data folder)\n"
    "  --config FILE    the build settings file to use instead of the packaged one\n"
    "  --scene NAME     start in this scene instead of build index 0\n"
    "  --script FILE    run this play script; the game quits when it ends\n"
    "  --log FILE       also write every platform log line to FILE\n"
    "  --frames N       quit after N frames\n"
    "  --level N        play level N: stores it as the level to play and starts in the level's scene\n"
    "  --quality Q      auto, lowest, low or high: how much the look may cost (default: the build\n"
    "                   settings' rendering.quality, else auto, which picks lowest for software\n"
    "                   renderers on up to 4 cores, low for the other software renderers)\n"
    "  --frame-report FILE  when the game quits, write its frame times (count, median, 99th percentile,\n"
    "                   maximum, frames over 16.7 ms and over 700 ms) to FILE\n"
    "  --record FILE    write what the player does to FILE as a play script that --script plays back\n"
    "  --help           show this and quit\n"
    "  --version        show the version and quit\n"
    "\n"
    "While a play script runs, the platform log goes only to --log FILE, so that standard error holds\n"
    "nothing but a failure.\n"
    "\n"
    "Exit status: 0 when the run ended normally and every expect held; 1 when an expect failed or\n"
    "the script is wrong (one line on standard error: FILE:LINE: expected ..., found ...); 2 for a\n"
    "bad command line or a game that cannot start.\n";

// An empty optional means the option was not given. That is how a repeated option is noticed and
// how run knows when to use a default.
struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir, config, scene, script, log, frameReport, quality, record;
    std::optional<int> level;
    std::optional<long long> frames;
};

// Thrown while parsing the options; run catches it, adds a hint to the help and returns 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A game that cannot start: exit status 2 with this message.
struct StartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Goes through the arguments once, left to right, and throws UsageError at the first one that does
// not fit. Without levels, --level falls through to the unknown options.
Options parseOptions(int argc, char** argv, const LevelOption* levels) {
    Options o;
    // The program name is skipped, and an argc of 0 gives an empty list instead of reading past
    // argv.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.starts_with("--"))
            if (auto eq = name.find('='); eq != std::string::npos) {
                // Splits at the first equals sign, so --log=a=b gives the name --log and the value
                // a=b. The value is cut out before the name is shortened, because both come from
                // the same string.
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        // Yields the inline value if there is one, else the next argument. Advancing i there keeps
        // the loop from parsing that argument again as an option.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
            return args[++i];
        };
        auto set = [&](std::optional<std::string>& slot) {
            // The check for a repeat comes before value(), so a second --log is reported as a
            // repeat even when its value is missing too.
            if (slot) throw UsageError("option " + name + " is given twice");
            slot = value();
            if (slot->empty()) throw UsageError("option " + name + " needs a value, found an empty one");
        };
        // Unlike the options with values, a flag may be repeated without harm: it just stays set.
        auto flag = [&](bool& slot) {
            if (inlineValue) throw UsageError("option " + name + " takes no value");
            slot = true;
        };
        if (name == "--headless") flag(o.headless);
        else if (name == "--help" || name == "-h") flag(o.help);
        else if (name == "--version") flag(o.version);
        else if (name == "--data-dir") set(o.dataDir);
        else if (name == "--config") set(o.config);
        else if (name == "--scene") set(o.scene);
        else if (name == "--script") set(o.script);
        else if (name == "--log") set(o.log);
        else if (name == "--frame-report") set(o.frameReport);
        else if (name == "--quality") {
            set(o.quality);
            // The parsed quality is dropped here; this only rejects a bad word early.
            // makeFrameDriver parses the stored text again when it needs the value.
            GlRenderer::Quality q;
            if (!GlRenderer::parseQuality(*o.quality, q))
                throw UsageError("option --quality needs auto, lowest, low or high, found '" + *o.quality + "'");
        }
        else if (name == "--record") set(o.record);
        else if (name == "--frames") {
            if (o.frames) throw UsageError("option --frames is given twice");
            const std::string v = value();
            long long n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // Parsing must use up the whole text: 60x stops at the x and is refused, as are an
            // empty value and a number too large for the type. Zero is accepted and ends the run
            // before its first frame.
            if (ec != std::errc() || end != v.data() + v.size() || n < 0)
                throw UsageError("option --frames needs a whole number of frames (0 or more), found '" + v + "'");
            o.frames = n;
        } else if (name == "--level" && levels) {
            if (o.level) throw UsageError("option --level is given twice");
            const std::string v = value();
            int n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // Both ends of the range are allowed, so with levels 1 to 7 the values 0 and 8 are
            // refused.
            if (ec != std::errc() || end != v.data() + v.size() || n < levels->firstLevel || n > levels->lastLevel)
                throw UsageError("option --level needs a level " + std::to_string(levels->firstLevel) + " to " +
                                 std::to_string(levels->lastLevel) + ", found '" + v + "'");
            o.level = n;
        } else if (name.starts_with("-"))
            throw UsageError("unknown option '" + name + "'");
        else
            throw UsageError("unexpected argument '" + name + "'");
    }
    // Without a window nothing else ends a headless run: it would spin a core, silently, for ever.
    if (o.headless && !o.script && !o.frames && !o.help && !o.version)
        throw UsageError("option --headless needs --script FILE or --frames N to end the run (nothing else ends it "
                         "without a window)");
    return o;
}

// The packaged build settings: installed next to the executable's ../share/stiltcar/, else the
// source tree's assets (a build that was not installed).
fs::path packagedConfig(const char* argv0) {
    std::error_code ec;
    // On Linux this link names the running executable whatever the current folder is. If it cannot
    // be read, argv[0] is made absolute instead, which clears ec on success.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    if (!ec) {
        // An executable in /opt/game/bin leads to /opt/game/share/stiltcar/build-settings.json,
        // because the normal form removes the dot-dot step from the text of the path.
        fs::path installed = (exe.parent_path() / ".." / "share" / "stiltcar" / "build-settings.json").lexically_normal();
        if (fs::is_regular_file(installed, ec)) return installed;
    }
    return fs::path(STILTCAR_SOURCE_ASSETS) / "build-settings.json";
}

std::string readScriptFile(const std::string& file) {
    std::error_code ec;
    // On Linux a folder can be opened like a file and fails only on reading, so it is caught first
    // to give a clear message.
    if (fs::is_directory(file, ec)) throw StartError("--script " + file + ": cannot read: it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw StartError("--script " + file + ": cannot read: " + std::string(std::strerror(errno)));
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it passes the check below and gives
    // an empty script.
    text << in.rdbuf();
    if (in.bad()) throw StartError("--script " + file + ": cannot read: " + std::string(std::strerror(errno)));
    return text.str();
}

// Some interface other than loopback is up and has an address: the network may be reachable.
bool anyNetworkInterfaceUp() {
    ifaddrs* list = nullptr;
    // If the interfaces cannot be listed, the answer is offline.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // The walk stops at the first match. An entry may have no address at all, so ifa_addr is
    // tested before its family is read.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) &&
             (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

void setNetworkProbe(Engine& engine, BuildSettings::NetworkMode mode) {
    using Mode = BuildSettings::NetworkMode;
    // Automatic hands over the function itself, so each call of the probe looks at the interfaces
    // anew. The other modes capture a fixed answer, true only for Online.
    if (mode == Mode::Automatic) engine.network().setProbe(anyNetworkInterfaceUp);
    else engine.network().setProbe([online = mode == Mode::Online] { return online; });
}

std::unique_ptr<FrameDriver> makeFrameDriver(const Options& options, const BuildSettings& settings) {
    // Headless returns before any window options are built, so such a run needs no display.
    if (options.headless) return std::make_unique<HeadlessFrameDriver>();
    try {
        auto o = WindowFrameDriver::optionsFor(settings, options.dataDir ? fs::path(*options.dataDir) : fs::path());
        // The command line comes after the build settings and so overrides their quality. The word
        // was already checked in parseOptions.
        if (options.quality) GlRenderer::parseQuality(*options.quality, o.rendering.quality);
        return std::make_unique<WindowFrameDriver>(std::move(o));
    } catch (const std::runtime_error& e) { // no display, no GL context, a bad window setting
        // Rewrapped so that runApp prints the message by itself, without the words it puts before
        // unexpected errors.
        throw StartError(e.what());
    }
}

std::string sceneNames(const std::vector<SceneEntry>& list) {
    std::string out;
    for (auto& s : list) out += (out.empty() ? "" : ", ") + s.name;
    return out;
}

std::string settingLines(const SettingsStore& store) {
    std::string out;
    for (const auto& [key, v] : store.values()) {
        // Integers and strings each have their own line form; keys and string values go through
        // scriptWord, while numbers are written as they are.
        if (const int* n = std::get_if<int>(&v)) out += "setting int " + scriptWord(key) + " " + std::to_string(*n) + "\n";
        else if (const std::string* t = std::get_if<std::string>(&v))
            out += "setting string " + scriptWord(key) + " " + scriptWord(*t) + "\n";
        // A float has no script line; none of the game's settings is one.
    }
    return out;
}

// How a recorded run starts: the stored settings as they were, then the scene it began in,
// loaded anew so that it sees them (playback starts wherever the build starts).
std::string startLines(Engine& engine, const std::string& scene) {
    std::string out = settingLines(engine.settings());
    out += "load " + scriptWord(scene) + "\nframes 1\n";
    return out;
}

// Does the whole run and returns the exit status. The order of the steps matters: whatever can
// fail cheaply, such as options and script, comes before a window is opened, and the settings and
// types are in place before the first scene loads.
int run(int argc, char** argv, GameTypeRegistration registerGame, const LevelOption* levels) {
    Options options;
    try {
        options = parseOptions(argc, argv, levels);
    } catch (const UsageError& e) {
        std::cerr << "stiltcar: " << e.what() << " (see stiltcar --help)\n";
        return 2;
    }
    // Help and version return before any file is opened or folder created. When both are given,
    // help wins.
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "stiltcar " << STILTCAR_VERSION << "\n";
        return 0;
    }

    // Declared before the engine, which logs until it is gone.
    Log log;
    // Opened ahead of the script and the build settings so that the log file gets the platform's
    // lines from the first one on. The file is appended to, so lines of earlier runs stay.
    if (options.log && !log.openFile(*options.log))
        throw StartError("--log " + *options.log + ": cannot open for writing: " + std::strerror(errno));

    std::vector<ScriptCommand> commands;
    if (options.script) {
        try {
            commands = parsePlayScript(readScriptFile(*options.script), *options.script);
        } catch (const ScriptError& e) {
            // The message is printed without the program name, so the line starts as the usage
            // text promises, and a wrong script gives status 1 rather than 2.
            std::cerr << e.what() << "\n";
            return 1;
        }
        log.setEcho(false);
    }

    // A file given with --config is used as it stands: if it cannot be loaded, the packaged one is
    // not tried.
    const fs::path configFile = options.config ? fs::path(*options.config) : packagedConfig(argc > 0 ? argv[0] : nullptr);
    BuildSettings settings;
    std::vector<SceneEntry> buildList;
    try {
        settings = loadBuildSettings(configFile);
        // The build list's location comes from the settings just loaded, so the two calls cannot
        // change places.
        buildList = loadBuildList(settings.buildList, settings.assetRoot);
    } catch (const BuildSettingsError& e) {
        throw StartError(e.what());
    }
    log.write("build settings " + configFile.string() + ", assets in " + settings.assetRoot.string());

    // Being declared before the engine, the driver is destroyed after it.
    std::unique_ptr<FrameDriver> driver = makeFrameDriver(options, settings);
    if (options.frameReport) {
        try {
            // The reporting driver takes ownership of the real one and replaces it, so the frame
            // loop deals with a single driver either way.
            driver = std::make_unique<ReportingFrameDriver>(std::move(driver), *options.frameReport, log);
        } catch (const std::runtime_error& e) {
            throw StartError(e.what());
        }
    }

    const fs::path dataDir = options.dataDir ? fs::path(*options.dataDir) : defaultDataDir(settings.applicationId);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // A missing data folder is logged but does not stop the run.
    if (ec) log.error("cannot create the data folder " + dataDir.string() + ": " + ec.message());
    std::unique_ptr<SettingsStore> store = SettingsStore::open(dataDir / kSettingsFileName, log);

    // Stored before the engine takes the store over and before a scene loads, so the first scene
    // can already read it. levels is not null here, since parseOptions accepts --level only when
    // it is given.
    if (options.level) store->setInt(levels->setting, *options.level);

    Engine::Options engineOptions;
    engineOptions.fixedTimestep = settings.fixedTimestep;
    Engine engine(log, engineOptions);
    installPlatform(engine);
    engine.targetFrameRate = settings.targetFrameRate;
    // From here on the engine owns the store and the local pointer is null; later code goes
    // through engine.settings().
    engine.setSettings(std::move(store));
    setNetworkProbe(engine, settings.network);
    // Only a windowed run installs the desktop backend; a headless one uses the services the
    // engine provides.
    DeviceServices& device = options.headless
                                 ? DeviceServices::of(engine)
                                 : DeviceServices::install(engine, std::make_unique<DesktopDeviceBackend>(settings.storePagePrefix));
    // These values are matched by position, so a change in the order of the fields must be
    // repeated here.
    device.build = {settings.applicationId,   settings.displayName,       settings.storePagePrefix,
                    settings.developerPage,   settings.privacyPolicyPage, settings.streamingAssets.string(),
                    settings.addressFilePassword, settings.iconFolderAddress, dataDir.string()};
    // Headless, nobody is there to close a full-screen ad: it closes itself.
    ScreenAdsBackend::Options adOptions;
    if (options.headless) adOptions.autoCloseSeconds = 2;
    AdsSdk::install(engine, std::make_unique<ScreenAdsBackend>(engine, adOptions));
    // The game's types have to be known before loadSceneNow runs below. A null registerGame leaves
    // just the platform's.
    if (registerGame) registerGame(engine.types());
    engine.setAssetRoot(settings.assetRoot);
    engine.setBuildList(buildList);
    try {
        engine.resources().load(settings.assetRoot);
        // Built-in clips and sprites ("click", "button", ...) that scenes may name, headless too.
        ProceduralAssets::addBuiltins(engine.resources());
        ProceduralSounds::addBuiltins(engine.resources());
    } catch (const ResourceError& e) {
        throw StartError(e.what());
    }

    int first = 0;
    // An explicit --scene beats the level's scene. With both options the run starts in the named
    // scene, yet the level is still stored.
    const std::optional<std::string> startScene =
        options.scene ? options.scene : options.level ? std::optional<std::string>(levels->scene) : std::nullopt;
    if (startScene) {
        first = engine.sceneIndexOf(*startScene);
        // A negative index means the build list has no scene of that name; the message then lists
        // the names it does have.
        if (first < 0)
            throw StartError((options.scene ? "--scene " : "--level: ") + *startScene + ": no such scene in " +
                             settings.buildList.string() + " (it has " + sceneNames(buildList) + ")");
    }
    try {
        engine.loadSceneNow(first);
    } catch (const SceneError& e) {
        throw StartError(e.what());
    }

    std::unique_ptr<PlayScript> script;
    if (options.script) {
        // The parsed commands are moved into the script, which leaves the local list without a
        // further use.
        script = std::make_unique<PlayScript>(engine, *options.script, std::move(commands));
        script->setScreenshotWriter(driver->screenshotWriter());
        // A script plays the same in a window as headless: each of its frames counts 1/60 s, however
        // long the window took to draw it (`dt real` hands time back to the window's clock).
        if (!options.headless) engine.setFrameTime(1.0 / 60.0);
    }

    std::unique_ptr<RunRecorder> recorder;
    if (options.record) {
        try {
            recorder = std::make_unique<RunRecorder>(*options.record, engine);
        } catch (const std::runtime_error& e) {
            throw StartError(e.what());
        }
        // Written after --level was stored and the first scene loaded, so the recording holds the
        // settings as they stand at that point.
        recorder->preamble(startLines(engine, buildList[static_cast<size_t>(first)].name));
    }

    // The counter holds the frames already driven: with --frames 3 the passes 0, 1 and 2 draw, and
    // the next one stops at the limit.
    for (long long frames = 0;; ++frames) {
        // Checked at the top, so a quit asked for while the scene loaded or during the last frame
        // ends the run before another frame. The script is told first, as its verdict is read
        // after the loop.
        if (engine.quitRequested()) {
            if (script) script->gameQuit();
            break;
        }
        if (options.frames && frames >= *options.frames) break;
        if (script && !script->beforeFrame()) break;
        // A driver that returns false asks for a normal quit with status 0. The recorder still
        // gets this frame, and the loop ends at the next check.
        if (!driver->frame(engine)) engine.quit(0);
        if (recorder) recorder->afterFrame(engine);
    }
    // Reached by every way out of the loop, though not when an exception leaves it.
    if (recorder) recorder->finish();

    // A non-zero status from the game takes precedence over a script failure. The last logged
    // error is shown without its prefix, because the program name stands in its place.
    if (engine.quitRequested() && engine.exitStatus() != 0) {
        // With the log kept off standard error, say there why the game stopped.
        if (const auto errors = log.errors(); script && !errors.empty())
            std::cerr << "stiltcar: " << errors.back().substr(Log::kErrorPrefix.size()) << "\n";
        return engine.exitStatus();
    }
    // Covers both a script that stopped the loop itself and one cut short by a quit or the frame
    // limit.
    if (script && script->failed()) {
        std::cerr << script->failure() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Nothing derived from std::exception gets past this point. StartError is caught first because it
// is such a type too and would otherwise be reported as an unexpected error. By the time a message
// is printed, the objects of run are already destroyed.
int runApp(int argc, char** argv, GameTypeRegistration registerGame, const LevelOption* level) {
    try {
        return run(argc, argv, registerGame, level);
    } catch (const StartError& e) {
        std::cerr << "stiltcar: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "stiltcar: cannot go on: " << e.what() << "\n";
        return 2;
    }
}

} // namespace sc
