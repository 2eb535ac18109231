/*
 * Turns build settings into options, opens a window with a renderer, and then drives one engine
 * from it, frame by frame. The first frame hands the renderer to the engine and connects game pads
 * and speakers. Each frame drains SDL's events into Input, sends the pad axes and the emulated
 * tilt, lets the engine run and draw, shows the picture, acts on the function keys and sleeps if
 * there is a rate cap. Keyboard keys and pad buttons share one set of held key names, changed only
 * in key(), which also feeds the tilt.
 */
#include "platform/app/WindowFrameDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include <SDL.h>

#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/render/ProceduralAssets.h"
#include "platform/audio/SdlSoundDevice.h"
#include "platform/core/SettingsStore.h"
#include "platform/audio/SoundSystem.h"

namespace sc {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A fraction of full travel. The triggers go through the same dead zone as the sticks.
constexpr float kDeadZone = 0.2f;
constexpr float kTiltSpeed = 2.5f; // g per second as keys tilt the emulated accelerometer
constexpr float kMaxTilt = 0.7f;

// Rescales what lies beyond the dead zone, so that the result grows from 0 at its edge instead of
// jumping to 0.2. A raw 16384 is about 0.5 and gives (0.5 - 0.2) / 0.8 = 0.375; full travel still
// gives 1. The clamp is there for -32768, which divides to slightly below -1.
float stickValue(Sint16 raw) {
    const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < kDeadZone) return 0;
    return (v - std::copysign(kDeadZone, v)) / (1 - kDeadZone);
}

// A game pad button as the key it presses.
const char* padKey(int button) {
    // The names must match those keyName() gives, because both end up in the same set of held
    // keys. A button with no key gives nullptr, which handle() skips.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "Space";
    case SDL_CONTROLLER_BUTTON_B: return "Escape";
    case SDL_CONTROLLER_BUTTON_X: return "LeftShift";
    case SDL_CONTROLLER_BUTTON_Y: return "N"; // nitro; the next vehicle stays on the right shoulder
    case SDL_CONTROLLER_BUTTON_BACK: return "Escape";
    case SDL_CONTROLLER_BUTTON_START: return "Return";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "PageUp";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "PageDown";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "C";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "V";
    default: return nullptr;
    }
}

// ---- build settings --------------------------------------------------------------------------

struct Reader {
    // A Reader only refers to the settings and to a node inside them, so it must not outlive them.
    const BuildSettings& settings;
    // Null when the settings have no such section. get() then finds nothing, and each value keeps
    // the default it came in with.
    const json* section;
    std::string name;

    [[noreturn]] void fail(const std::string& key, const std::string& expected, const json& found) const {
        throw BuildSettingsError(settings.file.string() + ": \"" + name + "." + key + "\": expected " + expected +
                                 ", found " + quoteJson(found));
    }
    // A key that is present but null still counts as found, so boolean(), whole() and text()
    // refuse it rather than quietly keep the default.
    const json* get(const std::string& key) const {
        return section && section->contains(key) ? &(*section)[key] : nullptr;
    }
    void boolean(const std::string& key, bool& out) const {
        if (const json* v = get(key)) {
            if (!v->is_boolean()) fail(key, "true or false", *v);
            out = v->get<bool>();
        }
    }
    void whole(const std::string& key, int& out, int lo, int hi) const {
        if (const json* v = get(key)) {
            // The integer test comes first, so 1280.0 is refused even though its value is whole.
            auto n = v->is_number_integer() ? jsonAs<int>(*v) : std::nullopt;
            if (!n || *n < lo || *n > hi)
                fail(key, "a whole number " + std::to_string(lo) + " to " + std::to_string(hi), *v);
            out = *n;
        }
    }
    void number(const std::string& key, float& out, float lo, float hi) const {
        if (const json* v = get(key)) {
            auto n = jsonAs<float>(*v);
            // Written as a negated range so that a NaN, which fails both comparisons, is refused
            // as well. The message shows the limits as whole numbers, so a range with a fractional
            // limit needs its own check first, as "renderScale" has.
            if (!n || !(*n >= lo && *n <= hi))
                fail(key, "a number " + std::to_string(int(lo)) + " to " + std::to_string(int(hi)), *v);
            out = *n;
        }
    }
    void text(const std::string& key, std::string& out) const {
        if (const json* v = get(key)) {
            if (!v->is_string() || v->get<std::string>().empty()) fail(key, "a non-empty string", *v);
            out = v->get<std::string>();
        }
    }
    void color(const std::string& key, Color& out) const {
        if (const json* v = get(key)) {
            try {
                out = colorFromJson(*v);
            } catch (const std::invalid_argument&) {
                // Replaces the plain invalid_argument with an error that names the file and the
                // key.
                fail(key, "a colour [r, g, b] or \"#rrggbb\"", *v);
            }
        }
    }
};

// A missing section is fine and leaves the defaults alone, but one that is present and not an
// object is an error. Settings that are not an object at all count as having no sections.
Reader section(const BuildSettings& s, const char* name) {
    const json* j = s.raw.is_object() && s.raw.contains(name) ? &s.raw[name] : nullptr;
    if (j && !j->is_object())
        throw BuildSettingsError(s.file.string() + ": \"" + name + "\": expected an object, found " + quoteJson(*j));
    return {s, j, name};
}

// Local time as digits and one dash, which suits a file name and sorts by time. The text takes 15
// characters, well inside the buffer.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// The pictures folder from ~/.config/user-dirs.dirs, as xdg-user-dir would say it.
fs::path xdgPictures(const fs::path& home) {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as if it were not set.
    const fs::path config = cfg && *cfg == '/' ? fs::path(cfg) : home / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        // Passes over comments and the other folders' entries. A file that cannot be opened gives
        // no lines at all, so the result is an empty path.
        if (!line.starts_with(key)) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // Only a leading $HOME is expanded: with a home of /home/me, "$HOME/Pictures" becomes
        // "/home/me" plus "/Pictures". The first entry that ends up absolute wins, and any other
        // is passed over.
        if (v.starts_with("$HOME")) v = home.string() + v.substr(5);
        if (!v.empty() && v.front() == '/') return v;
    }
    return {};
}

} // namespace

// ---- set-up ------------------------------------------------------------------------------------

WindowFrameDriver::Options WindowFrameDriver::optionsFor(const BuildSettings& settings, const fs::path& dataDir) {
    Options o;
    // Set before the section is read, so that a "title" key there replaces the display name.
    o.window.title = settings.displayName.empty() ? "Stiltcar" : settings.displayName;
    const Reader w = section(settings, "window");
    w.whole("width", o.window.width, 320, 16384);
    w.whole("height", o.window.height, 200, 16384);
    w.boolean("fullscreen", o.window.fullscreen);
    w.boolean("vsync", o.window.vsync);
    w.boolean("resizable", o.window.resizable);
    w.whole("msaa", o.window.msaa, 0, 16);
    w.text("title", o.window.title);
    const Reader r = section(settings, "rendering");
    r.boolean("fog", o.rendering.fog);
    r.number("fogStart", o.rendering.fogStart, 0, 100000);
    r.number("fogEnd", o.rendering.fogEnd, 0, 100000);
    r.boolean("shadows", o.rendering.shadows);
    r.whole("shadowMapSize", o.rendering.shadowMapSize, 256, 8192);
    r.number("shadowDistance", o.rendering.shadowDistance, 1, 10000);
    r.color("ambientSky", o.rendering.ambientSky);
    r.color("ambientGround", o.rendering.ambientGround);
    // Checked here before number() sees it, because number() would print the lower limit 0.25 as
    // 0. The call after this one then only stores the value.
    if (const json* v = r.get("renderScale"); v && !(v->is_number() && v->get<double>() >= 0.25 && v->get<double>() <= 1))
        r.fail("renderScale", "a number 0.25 to 1", *v);
    r.number("renderScale", o.rendering.renderScale, 0.25f, 1);
    // parseQuality() is handed the option itself to fill in, and its result says whether the word
    // was known.
    if (const json* v = r.get("quality"); v && !(v->is_string() && GlRenderer::parseQuality(v->get<std::string>(), o.rendering.quality)))
        r.fail("quality", "\"auto\", \"lowest\", \"low\" or \"high\"", *v);
    // text() works on strings, so the path goes out and back through one. Without a "font" key the
    // default makes the round trip unchanged.
    std::string font = o.rendering.fontFile.string();
    r.text("font", font);
    o.rendering.fontFile = font;
    const Reader a = section(settings, "audio");
    a.boolean("enabled", o.sound);
    o.dataDir = dataDir;
    // A folder passed in by the caller wins. With neither that nor a valid application id the
    // folder stays empty, and screenshotFolder() then falls back to one under the current folder.
    if (o.dataDir.empty() && isValidApplicationId(settings.applicationId)) o.dataDir = defaultDataDir(settings.applicationId);
    return o;
}

WindowFrameDriver::WindowFrameDriver(Options options) : options_(std::move(options)) {
    // An icon given in the options is kept; otherwise a 64 by 64 one is generated, before the
    // window opens because the window takes it from its options.
    if (options_.window.icon.empty()) {
        const Texture icon{"icon", 64, 64, {{"kind", "icon"}}};
        options_.window.icon = ProceduralAssets::makeTexture(icon);
    }
    // The window has to come first: the renderer is built on the window's GL context.
    window_ = std::make_unique<Window>(options_.window);
    try {
        owned_ = std::make_unique<GlRenderer>(options_.rendering, window_->contextToken());
    } catch (const std::runtime_error& e) {
        // Gives callers one error type for a window that cannot open and for one that cannot be
        // drawn in. The window is already a finished member, so it is destroyed as the exception
        // leaves.
        throw WindowError(std::string("cannot draw in the window: ") + e.what());
    }
    // attach() moves owned_ into the engine and leaves it empty, so the rest of the class draws
    // through this plain pointer, which is valid before and after the move.
    renderer_ = owned_.get();
}

WindowFrameDriver::~WindowFrameDriver() {
    // The pads are closed while their subsystem is still up. If no frame ever ran, attach() did
    // not start the subsystem, hence the test before quitting it.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (!pads_.empty() || SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Runs once, from the first frame(). After it the engine owns the renderer and, if a device
// opened, the sound system owns that.
void WindowFrameDriver::attach(Engine& engine) {
    engine_ = &engine;
    engine.addSystem(std::move(owned_));
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); // pads arrive as "device added" events

    // The stored setting wins over the build settings, which only supply the value when nothing is
    // stored. The window was opened from the build settings, so it may have to switch here.
    const bool full = engine.settings().getInt(kFullscreenSetting, options_.window.fullscreen ? 1 : 0) != 0;
    if (full != window_->fullscreen()) window_->setFullscreen(full);

    if (options_.sound) {
        if (auto* sound = engine.system<SoundSystem>()) {
            std::string why;
            if (auto device = SdlSoundDevice::open(engine.log(), &why)) {
                // Done before the device is moved into the sound system, while this code still
                // holds it.
                device->prepare(engine.resources());
                sound->setDevice(std::move(device));
            } else {
                // Having no speakers is not fatal: the reason is logged and the game goes on.
                engine.log().write("no sound: " + why + "; the game plays silently");
            }
        }
    }
    engine.log().write("window " + std::to_string(window_->drawableWidth()) + "x" + std::to_string(window_->drawableHeight()) +
                       " on " + window_->glRenderer() + ", quality " + GlRenderer::qualityName(renderer_->settings().quality) +
                       "; F1 shows the controls");
}

// ---- one frame ---------------------------------------------------------------------------------

bool WindowFrameDriver::frame(Engine& engine) {
    // The renderer, the held keys and the pads all belong to the first engine, so a second one is
    // refused rather than half connected.
    if (!engine_) attach(engine);
    else if (engine_ != &engine) throw std::logic_error("a window driver runs one engine only");

    const auto start = Clock::now();
    // The first frame has no earlier start to measure from, so it counts as a sixtieth of a
    // second.
    const double dt = started_ ? std::chrono::duration<double>(start - lastStart_).count() : 1.0 / 60.0;
    lastStart_ = start;
    started_ = true;

    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(engine, e);
    // Checked only after the queue is empty, and before the engine runs, so closing the window
    // ends the loop without one more frame.
    if (quit_) return false;
    devices(engine, dt);

    window_->refreshGrantedSize(); // a window manager grants full screen a little after it is asked
    // A window with no area is reported as 1 by 1, so the engine is not given a zero size.
    engine.setScreenSize(std::max(1, window_->drawableWidth()), std::max(1, window_->drawableHeight()));
    // The help holds the game still (count-down, physics, timed sequences) while it is read.
    engine.frame(helpShown_ ? 0.0 : dt);
    window_->swap();
    // A scene loaded at the end of this frame is readied now, once this frame's picture (the old
    // screen) is up, so that its first frame costs what any other does. Readying may draw in the
    // window's hidden buffer, which the next frame draws over.
    if (engine.sceneIndex() != preparedScene_) {
        preparedScene_ = engine.sceneIndex();
        renderer_->prepare(engine);
    }

    // The player's keys, as the game saw them this frame (so a play script's `key tap` works too).
    const Input& in = Input::of(engine);
    // Read after the engine's frame and the swap, so a change to the help or to full screen shows
    // from the next frame on.
    if (in.keyDown("F1")) showHelp(!helpShown_);
    if (in.keyDown("F11")) setFullscreen(engine, !window_->fullscreen());
    if (in.keyDown("F12")) screenshot(); // the next frame

    // The deadline is worked out from the start of this frame, not from now, so the time spent on
    // events, drawing and readying a scene counts towards it. A target rate of 0 or less means no
    // cap, and the wait is then recorded as 0.
    lastWait_ = engine.targetFrameRate > 0 ? FramePacer::sleepUntil(pacer_.deadline(start, engine.targetFrameRate)) : 0;
    return true;
}

Vec2 WindowFrameDriver::toPixels(float x, float y) const {
    // SDL gives mouse positions in window units, which differ from pixels on a high-density
    // display: in a window 800 wide with 1600 pixels across, x = 100 becomes 200. The lower limit
    // of 1 keeps the division defined.
    const int ww = std::max(1, window_->width()), wh = std::max(1, window_->height());
    return {x * float(window_->drawableWidth()) / float(ww), y * float(window_->drawableHeight()) / float(wh)};
}

void WindowFrameDriver::key(Engine& engine, const std::string& name, bool down) {
    if (name.empty()) return;
    // Passes on real changes only: insert() reports whether the name was new, erase() how many it
    // removed. A key pressed on both keyboard and pad is therefore queued once, and a release that
    // arrives after the focus was lost, when the key was already let go, is dropped.
    if (down ? !held_.insert(name).second : held_.erase(name) == 0) return;
    Input::of(engine).queueKey(name, down);
}

void WindowFrameDriver::handle(Engine& engine, const SDL_Event& e) {
    Input& in = Input::of(engine);
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // The system's auto-repeat is not a new press.
        if (e.key.repeat) break;
        const bool down = e.type == SDL_KEYDOWN;
        key(engine, keyName(e.key.keysym.scancode), down);
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL also reports touches as made-up mouse events. They are skipped here and for the
        // buttons below, because the finger events already cover them and a touch would otherwise
        // be handled twice.
        if (e.motion.which != SDL_TOUCH_MOUSEID) in.queuePointerMove(toPixels(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // The position is queued before the button, so that the press happens where the click was,
        // even with no motion event before it.
        in.queuePointerMove(toPixels(float(e.button.x), float(e.button.y)));
        // Mouse and finger share pointerHeld_, so a button event is queued only when the pointer's
        // state really changes.
        if ((e.type == SDL_MOUSEBUTTONDOWN) != pointerHeld_) {
            pointerHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
            in.queuePointerButton(pointerHeld_);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger down claims the pointer until it lifts, and the events of other fingers
        // are ignored. -1 means that no finger has it.
        if (finger_ < 0 && e.type == SDL_FINGERDOWN) finger_ = static_cast<long long>(e.tfinger.fingerId);
        if (static_cast<long long>(e.tfinger.fingerId) != finger_) break;
        // Finger positions run from 0 to 1 across the window, so they scale straight to pixels:
        // 0.5 of 1280 is 640. toPixels() would be wrong for them.
        in.queuePointerMove({e.tfinger.x * float(window_->drawableWidth()), e.tfinger.y * float(window_->drawableHeight())});
        if (e.type != SDL_FINGERMOTION && (e.type == SDL_FINGERDOWN) != pointerHeld_) {
            pointerHeld_ = e.type == SDL_FINGERDOWN;
            in.queuePointerButton(pointerHeld_);
        }
        // Given up last, so that the finger's own release still passes the test above.
        if (e.type == SDL_FINGERUP) finger_ = -1;
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            // In an "added" event `which` is a device index, but in a "removed" one it is an
            // instance id. The map uses the instance id so that removal can find the pad.
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts how often a pad is opened, so closing it here only undoes the second
            // opening and the stored pad stays usable.
            if (pads_.count(id)) SDL_GameControllerClose(pad);
            else {
                pads_[id] = pad;
                const char* n = SDL_GameControllerName(pad);
                engine.log().write(std::string("game pad connected: ") + (n ? n : "unnamed"));
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            // No more events come from a removed pad, so its sticks would stay where they were and
            // its buttons would stay down. This state is shared by all pads, so another pad's
            // sticks also read as centred until they next move.
            std::fill(std::begin(stick_), std::end(stick_), 0.0f);
            std::fill(std::begin(triggers_), std::end(triggers_), 0.0f);
            for (const std::string& k : std::vector<std::string>(padHeld_.begin(), padHeld_.end())) key(engine, k, false);
            padHeld_.clear();
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        const float v = stickValue(e.caxis.value);
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stick_[0] = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: stick_[1] = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: stick_[2] = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: stick_[3] = v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: triggers_[0] = std::max(0.0f, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: triggers_[1] = std::max(0.0f, v); break;
        default: break;
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const char* k = padKey(e.cbutton.button)) {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Kept beside held_ so that removing a pad can let go of the pad's keys without
            // touching the others.
            if (down) padHeld_.insert(k);
            else padHeld_.erase(k);
            key(engine, k, down);
        }
        break;
    case SDL_WINDOWEVENT:
        // The loop below runs over a copy of held_, because key() erases from that set and still
        // uses the name afterwards.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys let go while another window has the keyboard would otherwise stay down.
            for (const std::string& k : std::vector<std::string>(held_.begin(), held_.end())) key(engine, k, false);
            if (pointerHeld_) {
                pointerHeld_ = false;
                in.queuePointerButton(false);
            }
            finger_ = -1;
        }
        break;
    default: break;
    }
}

void WindowFrameDriver::devices(Engine& engine, double dt) {
    Input& in = Input::of(engine);
    // SDL's y points down on sticks; "Vertical" is up (forward) positive.
    in.setDeviceAxis("Horizontal", stick_[0]);
    // Stick and triggers add up, so the sum is clamped: full forward and full right trigger would
    // make 2. Full forward with the left trigger at 0.5 gives 0.5.
    in.setDeviceAxis("Vertical", std::clamp(-stick_[1] + triggers_[1] - triggers_[0], -1.0f, 1.0f));

    auto held = [&](const char* k) { return held_.count(k) ? 1.0f : 0.0f; };
    // Opposite keys cancel out. Down is positive here, as on SDL's sticks, so that keys and right
    // stick can be added in the next line.
    const Vec2 keys(held("Right") - held("Left"), held("Down") - held("Up"));
    const Vec2 target = glm::clamp(keys * kMaxTilt + Vec2(stick_[2], stick_[3]) * kMaxTilt, Vec2(-kMaxTilt), Vec2(kMaxTilt));
    // Limits how far the tilt may move in one frame: at 60 frames a second about 0.042, so going
    // from rest to 0.7 takes 0.28 seconds. Capping dt at 0.1 keeps a long stall from moving it by
    // more than 0.25 at once.
    const float step = kTiltSpeed * float(std::min(dt, 0.1));
    auto approach = [&](float& v, float to) { v += std::clamp(to - v, -step, step); };
    approach(tilt_.x, target.x);
    approach(tilt_.z, target.y);
    // Picks y so that the vector has length 1, like gravity at rest: a tilt of 0.6 in x alone
    // gives y = -0.8. With both at the 0.7 limit 0.02 is left under the root; the lower limit of 0
    // would matter if kMaxTilt went above about 0.707.
    const Vec3 accel(tilt_.x, -std::sqrt(std::max(0.0f, 1 - tilt_.x * tilt_.x - tilt_.z * tilt_.z)), tilt_.z);
    if (accel != sentAccel_) {
        in.setAccelerometer(accel);
        sentAccel_ = accel;
    }
}

void WindowFrameDriver::setFullscreen(Engine& engine, bool on) {
    window_->setFullscreen(on);
    // Stores what the window reports after the request, not what was asked for.
    engine.settings().setInt(kFullscreenSetting, window_->fullscreen() ? 1 : 0);
}

void WindowFrameDriver::showHelp(bool on) {
    helpShown_ = on;
    renderer_->setOverlay(on ? helpLines() : std::vector<std::string>{});
}

const std::vector<std::string>& WindowFrameDriver::helpLines() {
    // A tab splits a line into the key and what it does, drawn as two columns.
    static const std::vector<std::string> lines = {
        "Controls",
        "",
        "Arrow keys, W A S D\tsteer, drive and reverse",
        "Mouse, touch\tpress the on-screen buttons",
        "Escape\tback, pause",
        "Left Shift\traise the car; again to lower it",
        "Space, Tab\thand brake, next vehicle",
        "Page Up, Page Down\tprevious, next vehicle",
        "C, V\tfire a bullet, a missile (combat level)",
        "N\tnitro, held (the highway level)",
        "",
        "Arrow keys, Return\tin a dialog: choose, press a button",
        "",
        "Game pad: left stick, d-pad\tsteer and drive",
        "Right / left trigger\tthrottle / brake",
        "Right stick\ttilt",
        "A\thand brake; in a dialog, press",
        "B, Back\tback, pause",
        "X\traise the car; again to lower it",
        "Y\tnitro, held (the highway level)",
        "Left / right shoulder\tprevious / next vehicle",
        "Right / left stick click\tfire a bullet / a missile",
        "Start\tin a dialog, press",
        "",
        "F1\tthis help (the game waits)",
        "F11\tfull screen",
        "F12\tscreenshot",
    };
    return lines;
}

// ---- keys and files ------------------------------------------------------------------------------

std::string WindowFrameDriver::keyName(int sc) {
    // Relies on SDL numbering A to Z, 1 to 9 and F1 to F12 without gaps. In SDL's order 0 comes
    // after 9, so it has its own case below.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return std::string(1, char('A' + (sc - SDL_SCANCODE_A)));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return std::string(1, char('1' + (sc - SDL_SCANCODE_1)));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return "F" + std::to_string(sc - SDL_SCANCODE_F1 + 1);
    switch (sc) {
    case SDL_SCANCODE_0: return "0";
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return "Escape";
    case SDL_SCANCODE_SPACE: return "Space";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "Return";
    case SDL_SCANCODE_TAB: return "Tab";
    case SDL_SCANCODE_BACKSPACE: return "Backspace";
    case SDL_SCANCODE_PAGEUP: return "PageUp";
    case SDL_SCANCODE_PAGEDOWN: return "PageDown";
    case SDL_SCANCODE_HOME: return "Home";
    case SDL_SCANCODE_END: return "End";
    case SDL_SCANCODE_LEFT: return "Left";
    case SDL_SCANCODE_RIGHT: return "Right";
    case SDL_SCANCODE_UP: return "Up";
    case SDL_SCANCODE_DOWN: return "Down";
    case SDL_SCANCODE_LSHIFT: return "LeftShift";
    case SDL_SCANCODE_RSHIFT: return "RightShift";
    case SDL_SCANCODE_LCTRL: return "LeftControl";
    case SDL_SCANCODE_RCTRL: return "RightControl";
    // key() drops an empty name, so unknown keys never reach the game.
    default: return "";
    }
}

fs::path WindowFrameDriver::screenshotFolder(const fs::path& dataDir) {
    std::error_code ec;
    // The tests here pass an error code, so a folder that cannot be looked at counts as missing
    // instead of throwing.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/' && fs::is_directory(env, ec)) return env;
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        const fs::path h(home);
        // By the XDG convention an entry that points at the home folder itself means the user has
        // no such folder, so it is passed over and ~/Pictures is tried next.
        if (fs::path p = xdgPictures(h); !p.empty() && p != h && fs::is_directory(p, ec)) return p;
        if (fs::is_directory(h / "Pictures", ec)) return h / "Pictures";
    }
    return (dataDir.empty() ? fs::path(".") : dataDir) / "screenshots";
}

fs::path WindowFrameDriver::screenshot() {
    const fs::path folder = screenshotFolder(options_.dataDir);
    std::error_code ec;
    // A failure is not handled here; it shows up when the renderer tries to write the file.
    fs::create_directories(folder, ec);
    const std::string stem = "stiltcar-" + timestamp();
    fs::path file = folder / (stem + ".png");
    // Two pictures in one second get the same stem, so the second ends in "-2", the third in "-3".
    // If the existence test itself fails it gives false, which ends the loop.
    for (int n = 2; fs::exists(file, ec); ++n) file = folder / (stem + "-" + std::to_string(n) + ".png");
    renderer_->captureFrame(file); // logs where it went, or why not
    return file;
}

PlayScript::ScreenshotWriter WindowFrameDriver::screenshotWriter() {
    // The function holds `this`, so it must not be called after the driver is gone. An empty
    // result means no problem was found.
    return [this](const fs::path& file) -> std::string {
        std::error_code ec;
        const fs::path folder = file.parent_path();
        // Unlike screenshot(), this does not create the folder. A bare file name has no parent
        // path and goes to the current folder, so it skips this test.
        if (!folder.empty() && !fs::is_directory(folder, ec)) return "cannot write " + file.string() + ": there is no folder " + folder.string();
        if (fs::is_directory(file, ec)) return "cannot write " + file.string() + ": it is a folder";
        renderer_->captureFrame(file);
        return {};
    };
}

} // namespace sc
