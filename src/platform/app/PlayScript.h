#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace sc {

class Engine;

// A play script drives the game frame by frame the way a player would and checks what it shows.
// One command a line; `#` starts a comment; a word with spaces is written in double quotes (\n,
// \" and \\ inside them). OBJECT is a name, a path "A/B", "tag:TAG" or "with:BEHAVIOUR" (inactive
// objects too, the first in scene order), optionally followed by any number of
// `=>BEHAVIOUR.FIELD[INDEX]` links through reference fields. BEHAVIOUR#N is the N-th (from 0)
// behaviour of that type on one object.
//
//   frames N | wait SECONDS | until CONDITION [within SECONDS] | expect CONDITION
//   click OBJECT | press OBJECT | release OBJECT | key down|up|tap KEY
//   pointer X Y | pointer down | pointer up | axis NAME VALUE | tilt X Y Z
//   call OBJECT BEHAVIOUR.OPERATION [ARG] | place OBJECT X Y Z [HEADING] | load SCENE
//   setting int KEY N | setting string KEY TEXT | screenshot FILE | dt SECONDS|real
//   network online|offline | print WHAT
//
// CONDITION: scene NAME | active OBJECT true|false | enabled OBJECT BEHAVIOUR true|false
//   | text OBJECT TEXT | setting int KEY OP N | setting string KEY TEXT | timescale OP X
//   | field OBJECT BEHAVIOUR.FIELD[INDEX] OP VALUE | shared CLASS.FIELD OP VALUE
//   | position OBJECT X Y Z [TOLERANCE] | rotation OBJECT X Y Z [TOLERANCE] | log TEXT
//   | logged TEXT OP N | played CLIP | listener OP X | not CONDITION   (OP: == != < <= > >=)
// WHAT: position OBJECT | rotation OBJECT | field OBJECT BEHAVIOUR.FIELD | shared CLASS.FIELD
//   | setting KEY | text OBJECT | timescale | listener | scene
//
// Choices worth knowing:
// - `until` checks its condition before running any frame, so one that already holds runs none.
// - Numbers compare equal when they are equal as floats or within 0.0001 (fields are floats
//   widened to double, so `== 0.1` matches a float 0.1); whole numbers compare exactly. Ordered
//   comparisons treat such near values as equal.
// - A field that is an array reads as its length; `BEHAVIOUR.FIELD[INDEX]` reads one element.
//   A reference field compares with `null` or the name or path of the object it points at.
// - `played "CLIP"` looks at the clips started since the previous successful `played` check and
//   moves past the first match, so two checks of one clip need it to have started twice.
// - `position` compares the straight-line distance with the tolerance. `rotation` also accepts
//   the other set of angles that gives the same rotation (X' = 180 - X, Y + 180, Z + 180).
// - `not` holds when its condition does not, also when that condition's object is missing; a
//   mistake in the script stays a mistake.
// - `call` passes ARG as a whole number when it is written as one, 1/0 for true/false, else as
//   text (which number operations convert).
// - `place` with a heading sets the world rotation to that heading, upright.
// - `load` asks for the load at the start of the next frame; like every load it happens at that
//   frame's end. A name that is all digits and not a scene's name is a build index.
// - `dt` is capped at 1/3 s like any frame time; it is a number above 0, or `real`.
// - `print` writes at once (like `expect`); a missing object prints why it is missing, a type or
//   field that does not exist fails the script. Positions and rotations print as "X Y Z", ready
//   to paste into an `expect`; a setting prints as stored (a quoted text for a string, or "not
//   stored").
// - `until` and `expect` wait for an object, component or reference that is missing (it may
//   come); a type, field or shared field that does not exist, or a VALUE of the wrong kind, is a
//   mistake in the script and fails at once.
// - When the game quits by itself, checks that need no frame still run; a command that acts or
//   checks after a frame that can no longer come fails the script.
// - A script that ends with commands pending runs frames until none is (a tap needs two).

// A script that is wrong; the message starts with "FILE:LINE: ".
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

// What `expect` checks and `until` waits for.
struct ScriptCondition {
    enum class Kind {
        Scene, Active, Enabled, Text, SettingInt, SettingString, TimeScale, Field, Shared, Position, Log, Played,
        Logged, Rotation, Listener,
        Setting, // print setting KEY: the key as stored, whatever its kind
    };
    Kind kind = Kind::Scene;
    std::string written; // the condition as written, for messages
    std::string object;  // OBJECT
    std::string type;    // BEHAVIOUR; "CLASS.FIELD" for a shared field
    std::string member;  // FIELD
    int index = -1;      // FIELD[INDEX]
    std::string text;    // scene name, setting key, label text, log text, clip name
    CompareOp op = CompareOp::Eq;
    std::string value;   // VALUE as written
    std::optional<double> number; // VALUE when it is a number
    bool flag = false;   // true/false
    Vec3 position{0.0f};
    double tolerance = 0.01;
    bool negated = false; // written with `not` (an odd number of times)
};

struct ScriptCommand {
    enum class Kind {
        Frames, Wait, Until, Expect, Click, Press, Release, KeyDown, KeyUp, KeyTap, PointerMove,
        PointerDown, PointerUp, Axis, Tilt, Call, Place, Load, SettingInt, SettingString, Screenshot, FrameTime,
        Network, Print
    };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string written;            // the command as written, for messages
    std::string object;             // click, press, release, call, place
    std::string name;               // key, axis, behaviour of a call, scene, setting key, file
    std::string member;             // operation of a call
    std::optional<std::string> arg; // argument of a call; text of `setting string`
    long long count = 0;            // frames N; setting int N
    double seconds = 0;             // wait S; until ... within S (60 unless given); dt S
    Vec3 vec{0.0f};                 // pointer X Y, axis value (x), tilt, place
    std::optional<float> heading;   // place
    bool flag = false;              // dt real; network online
    ScriptCondition condition;      // expect, until; what print writes (no comparison)
};

// A word as a script writes it: quoted (with its escapes) when it needs to be.
std::string scriptWord(std::string_view text);

// Parses a script; `file` names it in messages. Throws ScriptError for an unknown command or
// condition, a wrong number of words, a bad number, an unknown key name or an open quote.
std::vector<ScriptCommand> parsePlayScript(std::string_view text, const std::string& file);

// Runs a parsed script against an engine. The owner runs the frames:
//
//     while (script.beforeFrame()) engine.frame();
//     if (script.failed()) report(script.failure());
//
// Input, clicks, calls, placements, loads and setting writes are held until the start of the
// next frame (a frame-start hook applies them before input is sampled).
class PlayScript {
public:
    // Starts a capture of the next rendered frame into a PNG file; returns "" or why it cannot.
    // Without one, `screenshot` fails: headless runs draw nothing.
    using ScreenshotWriter = std::function<std::string(const std::filesystem::path&)>;

    // `file` names the script in messages, as "FILE:LINE: ".
    PlayScript(Engine& engine, std::string file, std::vector<ScriptCommand> commands);
    ~PlayScript();
    PlayScript(const PlayScript&) = delete;
    PlayScript& operator=(const PlayScript&) = delete;

    // Runs the commands that need no frame, up to the next one that does. True: run one frame,
    // then call again. False: the script is over, because it ended or failed.
    bool beforeFrame();

    // The game quit before the script was over: a failure when a command that acts or checks
    // had not run yet (remaining `frames` and `wait` are fine). Returns failed().
    bool gameQuit();

    bool failed() const;
    // "FILE:LINE: expected ..., found ..." when failed().
    const std::string& failure() const;
    // Every command ran and nothing is pending.
    bool finished() const;

    void setScreenshotWriter(ScreenshotWriter writer) { screenshot_ = std::move(writer); }
    // Where `print` writes; standard output unless set.
    void setOutput(std::ostream& out) { out_ = &out; }

private:
    struct Shared;
    struct Check {
        enum Status { Holds, NotYet, Wrong } status = NotYet;
        std::string found; // what was found; for Wrong, what is wrong with the script
    };

    void execute(const ScriptCommand& c);
    // Queues an action for the start of frame `offset` (0: the next one).
    void queue(const ScriptCommand& c, std::function<std::string()> action, std::size_t offset = 0);
    bool pending() const;
    void fail(int line, const std::string& message);
    Check check(const ScriptCondition& c);
    Check checkOne(const ScriptCondition& c);
    // What `print` shows; a Wrong status when the script is at fault.
    Check describe(const ScriptCondition& c);
    Check checkPlayed(const std::string& clip);
    std::string at(int line) const;

    Engine& engine_;
    std::string file_;
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::shared_ptr<Shared> shared_;
    ScreenshotWriter screenshot_;
    std::ostream* out_;
    std::size_t playedCursor_ = 0;

    // The command that is running frames, if any.
    const ScriptCommand* running_ = nullptr;
    long long framesLeft_ = 0;
    double startTime_ = 0;
};

} // namespace sc
