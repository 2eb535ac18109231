// Running play scripts: each command in its frame, and the conditions that expect and until wait for.
// Reading them is PlayScriptParser.cpp.
#include "platform/app/PlayScript.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <iostream>
#include <limits>

#include "platform/app/ScriptWords.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/audio/SoundSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace sc {

using namespace script;

namespace {

using Kind = ScriptCommand::Kind;
using CondKind = ScriptCondition::Kind;

// Unscaled time is a sum of frame times; a wait counts as over when it is this close.
constexpr double kTimeSlack = 1e-6;

// Writes the shortest text that reads back as the same number. A field holding 0.1f widens to
// 0.10000000149011612, but converts to float and back unchanged, so it is shown as 0.1. The range
// test comes before the cast because converting a double beyond float's range is undefined;
// infinities and NaN fail the test and take the double path.
std::string formatNumber(double d) {
    char buf[64];
    const bool fitsFloat = std::fabs(d) <= std::numeric_limits<float>::max();
    const float f = fitsFloat ? static_cast<float>(d) : 0.0f;
    // A float field widened to double reads best as the float it is.
    auto r = fitsFloat && static_cast<double>(f) == d ? std::to_chars(buf, buf + sizeof buf, f) : std::to_chars(buf, buf + sizeof buf, d);
    // to_chars writes no terminating zero, so the end comes from r.ptr.
    return std::string(buf, r.ptr);
}

// ---- objects ------------------------------------------------------------------------------

// What a lookup found: the object, or why not. `wrong` marks a mistake in the script (a type or
// field that does not exist) rather than a state of the game that may still change.
struct Found {
    GameObject* object = nullptr;
    std::string why;
    // Decides how a check goes on: a wrong lookup ends the script at once, while any other failed
    // lookup counts as not yet true and lets `until` try again in a later frame.
    bool wrong = false;
};

Found wrongScript(std::string why) { return {nullptr, std::move(why), true}; }

// The component of that type name on the object, or why not.
struct FoundComponent {
    Component* component = nullptr;
    std::string why;
    bool wrong = false;
};

// `type` is "BEHAVIOUR" or "BEHAVIOUR#N".
FoundComponent componentOn(Engine& engine, GameObject& o, const std::string& type) {
    // An unknown type name is a mistake in the script, since no later frame can make it right. A
    // known type that the object lacks is only the present state of the game.
    auto b = parseBehaviour(type);
    if (!b || !engine.types().find(b->type)) return {nullptr, "no component type is named " + quote(b ? b->type : type), true};
    if (Component* c = o.getByTypeName(b->type, b->nth)) return {c, {}, false};
    return {nullptr, quote(o.path()) + " without " + type, false};
}

// Finds the starting object by tag, by behaviour or through findAny, then follows the links one
// after another. Nothing is cached: each call searches again, so a script always works on the
// objects that exist at that moment.
Found resolve(Engine& engine, const std::string& written) {
    auto words = parseObjectWords(written);
    if (!words) return wrongScript("not an object: " + quote(written));
    GameObject* o = nullptr;
    if (words->byTag) {
        // The visit cannot be stopped from inside, so the test of `o` keeps the first match and
        // ignores the later ones.
        engine.forEachObject([&](GameObject& g) {
            if (!o && g.tag == words->base) o = &g;
        });
        if (!o) return {nullptr, "no object tagged " + quote(words->base), false};
    } else if (const auto& b = words->byBehaviour) {
        // Tested before the search, so that a misspelt type is reported as wrong and not as an
        // object that may still appear.
        if (!engine.types().find(b->type)) return wrongScript("no component type is named " + quote(b->type));
        engine.forEachObject([&](GameObject& g) {
            if (!o && g.getByTypeName(b->type, b->nth)) o = &g;
        });
        if (!o) return {nullptr, "no object with " + words->base, false};
    } else {
        o = engine.findAny(words->base);
        if (!o) return {nullptr, "no object " + quote(words->base), false};
    }
    // Each link is looked up on the object that the one before it led to. If the start is A and
    // its first link holds B, the second link's component is sought on B, and B is what the
    // messages then name.
    for (const Member& link : words->links) {
        FoundComponent fc = componentOn(engine, *o, link.type);
        if (!fc.component) return {nullptr, fc.why, fc.wrong};
        const FieldInfo* f = fc.component->type().field(link.field);
        // parseBehaviour() cannot come back empty here, because componentOn() has already parsed
        // the same text.
        if (!f) return wrongScript(parseBehaviour(link.type)->type + " has no field " + quote(link.field));
        const std::string at = link.type + "." + link.field + (link.index >= 0 ? "[" + std::to_string(link.index) + "]" : "");
        // A negative index means that the script wrote none. The kind of value read decides what
        // follows: an object is followed, an empty reference or an index out of range may still
        // change in the game, and any other kind is a mistake in the script.
        ScriptValue v = f->read(*fc.component, link.index);
        if (auto* target = std::get_if<GameObject*>(&v)) {
            if (!*target) return {nullptr, quote(o->path()) + "=>" + at + " empty", false};
            o = *target;
        } else if (std::holds_alternative<std::monostate>(v)) {
            return {nullptr, quote(o->path()) + "=>" + at + " out of range", false};
        } else {
            return wrongScript(at + " is not a reference to an object");
        }
    }
    return {o, {}, false};
}

// ---- comparisons --------------------------------------------------------------------------

bool nearlyEqual(double a, double b) {
    if (a == b) return true;
    // Without this, large whole numbers would meet in the float test below: 16777217 becomes
    // 16777216 as a float, so the two would count as equal.
    if (a == std::floor(a) && b == std::floor(b)) return false; // whole numbers compare exactly
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    // Lets a decimal in the script match a float field at any size. A field set to 123456.7 holds
    // 123456.703125, which is more than 1e-4 away from the written number but is the same float.
    if (std::fabs(a) <= kFloatMax && std::fabs(b) <= kFloatMax && static_cast<float>(a) == static_cast<float>(b)) return true;
    return std::abs(a - b) <= 1e-4;
}

// Equality is settled first and the orderings respect it, so for ordinary numbers exactly one of
// <, == and > holds. 0.99995 against 1 counts as equal: < is false and <= is true. With a NaN only
// != holds.
bool compareNumbers(double a, CompareOp op, double b) {
    const bool eq = nearlyEqual(a, b);
    switch (op) {
    case CompareOp::Eq: return eq;
    case CompareOp::Ne: return !eq;
    case CompareOp::Lt: return a < b && !eq;
    case CompareOp::Le: return a < b || eq;
    case CompareOp::Gt: return a > b && !eq;
    case CompareOp::Ge: return a > b || eq;
    }
    return false;
}

const char* opText(CompareOp op) {
    switch (op) {
    case CompareOp::Eq: return "==";
    case CompareOp::Ne: return "!=";
    case CompareOp::Lt: return "<";
    case CompareOp::Le: return "<=";
    case CompareOp::Gt: return ">";
    case CompareOp::Ge: return ">=";
    }
    return "?";
}

} // namespace

// ---- the runner ----------------------------------------------------------------------------

// What the frame-start hook shares with the runner; the hook holds it weakly, so a runner that
// is gone leaves a hook that does nothing.
struct PlayScript::Shared {
    struct Action {
        int line = 0;
        std::function<std::string()> run; // "" or what went wrong
    };
    // A slot is taken off the front at each frame start, even an empty one, so an action queued at
    // [1] moves to [0] for the frame after.
    std::deque<std::vector<Action>> frames; // [0]: the next frame's actions, in order
    // Empty while all goes well; the first failure stays and is what failed() and failure()
    // report.
    std::string failure;
};

// running_ and the queued actions point into commands_, so the vector must not be changed or moved
// once the script has begun.
PlayScript::PlayScript(Engine& engine, std::string file, std::vector<ScriptCommand> commands)
    : engine_(engine), file_(std::move(file)), commands_(std::move(commands)), shared_(std::make_shared<Shared>()),
      out_(&std::cout) {
    // The hook stays with the engine and may outlive the runner, so it captures its own copy of
    // the file name and never `this`.
    engine_.addFrameStartHook([weak = std::weak_ptr<Shared>(shared_), file = file_](Engine&) {
        auto s = weak.lock();
        if (!s || s->frames.empty()) return;
        // Moved out before anything runs, because a failing action clears `frames` while this loop
        // is still going through its batch.
        std::vector<Shared::Action> batch = std::move(s->frames.front());
        s->frames.pop_front();
        for (auto& a : batch) {
            // After a failure the remaining actions of the same frame are skipped too, since they
            // may depend on the one that failed.
            if (!s->failure.empty()) return;
            std::string error;
            // An exception from game code called by an action becomes a failure of that script
            // line, and does not pass through the engine's frame.
            try {
                error = a.run();
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!error.empty()) {
                s->failure = lineText(file, a.line) + error;
                s->frames.clear();
            }
        }
    });
}

PlayScript::~PlayScript() = default;

bool PlayScript::failed() const { return !shared_->failure.empty(); }
const std::string& PlayScript::failure() const { return shared_->failure; }
// Slots without actions do not count: queue() can create them on the way to a later one, and they
// need no frame of their own.
bool PlayScript::pending() const {
    for (auto& f : shared_->frames)
        if (!f.empty()) return true;
    return false;
}
bool PlayScript::finished() const { return !failed() && next_ >= commands_.size() && !running_ && !pending(); }

std::string PlayScript::at(int line) const { return lineText(file_, line); }

// Keeps the first message, as later ones are often its consequences, and drops the queued actions
// so that nothing more of the script reaches the game.
void PlayScript::fail(int line, const std::string& message) {
    if (shared_->failure.empty()) shared_->failure = at(line) + message;
    shared_->frames.clear();
}

// `offset` 0 means the coming frame and 1 the frame after it. Missing slots are added empty up to
// that one, and actions in one slot run in the order in which they were queued.
void PlayScript::queue(const ScriptCommand& c, std::function<std::string()> action, std::size_t offset) {
    while (shared_->frames.size() <= offset) shared_->frames.emplace_back();
    shared_->frames[offset].push_back({c.line, std::move(action)});
}

// Goes as far through the script as it can without running a frame; true asks the caller to run
// one and call again, false means that the script has ended or failed. For a click followed by
// `frames 2`, the first call queues the click and returns true with one frame left, the second
// returns true with none left, and the third goes on to the next command.
bool PlayScript::beforeFrame() {
    while (!failed()) {
        if (running_) {
            const ScriptCommand& c = *running_;
            // Measured in unscaled time, so a wait still ends while the game has set its time
            // scale to 0.
            const double elapsed = engine_.time().unscaledTime - startTime_;
            if (c.kind == Kind::Frames) {
                if (framesLeft_ > 0) {
                    --framesLeft_;
                    return true;
                }
            } else if (c.kind == Kind::Wait) {
                // Sixty steps of 1/60 s can add up to slightly less than 1; without the slack such
                // a wait would take one frame more.
                if (elapsed + kTimeSlack < c.seconds) return true;
            } else if (c.kind == Kind::Until) {
                // Tested before the time limit and before any frame has run, so a condition that
                // already holds costs no frame, and one that becomes true just at the limit still
                // passes.
                Check r = check(c.condition);
                if (r.status == Check::Wrong) {
                    fail(c.line, r.found);
                    break;
                }
                if (r.status == Check::NotYet) {
                    if (elapsed + kTimeSlack < c.seconds) return true;
                    fail(c.line, "expected " + c.condition.written + " within " + formatNumber(c.seconds) +
                                     " s, found " + r.found);
                    break;
                }
            }
            // The waiting command is over. The loop continues in the same call, so the commands
            // after it act on the very next frame.
            running_ = nullptr;
            continue;
        }
        if (next_ < commands_.size()) {
            execute(commands_[next_++]);
            continue;
        }
        // The end: what is still pending gets its frames.
        return pending();
    }
    return false;
}

// Settles the script once no more frames will come; true means that it failed. One last
// beforeFrame() runs whatever needs no frame, such as an `expect` right after a wait that has just
// ended. If it still asks for a frame, an unfinished `until` fails, and so does the first command
// left that does more than let time pass.
bool PlayScript::gameQuit() {
    if (!beforeFrame()) return failed();
    // It needed a frame that will not come.
    if (running_ && running_->kind == Kind::Until) {
        fail(running_->line, "expected " + running_->condition.written + ", found that the game quit first");
        return true;
    }
    // Remaining `frames` and `wait` commands are passed over: a script that only waits at its end
    // has nothing left to prove when the game quits.
    for (size_t i = next_; i < commands_.size(); ++i)
        if (commands_[i].kind != Kind::Frames && commands_[i].kind != Kind::Wait) {
            fail(commands_[i].line, "expected to run " + quote(commands_[i].written) + ", found that the game quit first");
            return true;
        }
    return failed();
}

// Treats commands in three ways. Waits are only noted in running_ for beforeFrame() to follow;
// `expect` and `print` are answered on the spot; everything that acts on the game is queued for
// the start of the next frame, with its object looked up only then.
void PlayScript::execute(const ScriptCommand& c) {
    // Actions run later, from the frame-start hook; they hold the engine and the command (which
    // lives in commands_) by pointer.
    Engine* e = &engine_;
    const ScriptCommand* cmd = &c;
    // A button that a click or press may use, or why not.
    auto button = [e, cmd](bool mustBeClickable) -> std::pair<UiButton*, std::string> {
        const std::string expected = cmd->written + ": expected a button that can be clicked, found ";
        Found f = resolve(*e, cmd->object);
        if (!f.object) return {nullptr, f.wrong ? f.why : expected + f.why};
        auto* b = f.object->get<UiButton>();
        if (!b) return {nullptr, expected + quote(f.object->path()) + " without a button"};
        // The first reason that applies is the one reported, from the object's own state down to
        // the button's.
        if (mustBeClickable && !b->clickable()) {
            const char* why = !f.object->activeInHierarchy() ? " hidden (inactive)"
                              : !b->enabled()                ? " with its button disabled"
                              : !b->interactable            ? " not interactable"
                                                             : " not clickable";
            return {nullptr, expected + quote(f.object->path()) + why};
        }
        return {b, {}};
    };
    // Sets `out` and returns the reason when it stays null. Callers test the object, not the text,
    // to tell whether the lookup worked.
    auto object = [e, cmd](GameObject*& out) -> std::string {
        Found f = resolve(*e, cmd->object);
        out = f.object;
        return f.object ? std::string() : f.wrong ? f.why : cmd->written + ": expected an object, found " + f.why;
    };

    switch (c.kind) {
    case Kind::Frames:
    case Kind::Wait:
    case Kind::Until:
        // All three kinds share this setup: framesLeft_ matters to `frames` alone, startTime_ to
        // the other two.
        running_ = &c;
        framesLeft_ = c.count;
        startTime_ = e->time().unscaledTime;
        break;
    // Judged now, before the queued actions have run. An `expect` directly after a click therefore
    // sees the game as it was before the click; a `frames 1` between them lets it see the result.
    case Kind::Expect: {
        Check r = check(c.condition);
        if (r.status == Check::Wrong) fail(c.line, r.found);
        else if (r.status == Check::NotYet) fail(c.line, "expected " + c.condition.written + ", found " + r.found);
        break;
    }
    case Kind::Click:
        // The lambda is copied into the action together with its two pointers, so it stays usable
        // after execute() has returned.
        queue(c, [button] {
            auto [b, why] = button(true);
            if (!b) return why;
            b->press();
            b->release();
            return std::string();
        });
        break;
    case Kind::Press:
        queue(c, [button] {
            auto [b, why] = button(true);
            if (b) b->press();
            // `why` is empty whenever a button was found, so this also returns success.
            return why;
        });
        break;
    case Kind::Release:
        queue(c, [button] {
            // A release does not ask for a clickable button, so one that was disabled or hidden
            // after its press can still be let go.
            auto [b, why] = button(false);
            if (b) b->release();
            return why;
        });
        break;
    case Kind::KeyDown:
    case Kind::KeyUp:
        queue(c, [e, cmd] {
            Input::of(*e).queueKey(cmd->name, cmd->kind == Kind::KeyDown);
            return std::string();
        });
        break;
    case Kind::KeyTap:
        queue(c, [e, cmd] {
            Input::of(*e).queueKey(cmd->name, true);
            return std::string();
        });
        // Queued one frame later than the press, so that the key is down for a whole frame. The
        // script can go on meanwhile, and at its end pending() still asks for the frame that lets
        // the key go.
        queue(c, [e, cmd] {
            Input::of(*e).queueKey(cmd->name, false);
            return std::string();
        }, 1);
        break;
    case Kind::PointerMove:
        queue(c, [e, cmd] {
            Input::of(*e).queuePointerMove({cmd->vec.x, cmd->vec.y});
            return std::string();
        });
        break;
    case Kind::PointerDown:
    case Kind::PointerUp:
        queue(c, [e, cmd] {
            Input::of(*e).queuePointerButton(cmd->kind == Kind::PointerDown);
            return std::string();
        });
        break;
    case Kind::Axis:
        queue(c, [e, cmd] {
            Input::of(*e).holdAxis(cmd->name, cmd->vec.x);
            return std::string();
        });
        break;
    case Kind::Tilt:
        queue(c, [e, cmd] {
            Input::of(*e).setAccelerometer(cmd->vec);
            return std::string();
        });
        break;
    case Kind::Call:
        // Looks up the object, the component and the operation in turn and stops at the first one
        // missing, so nothing is called unless all three exist.
        queue(c, [e, cmd, object] {
            GameObject* o = nullptr;
            if (std::string why = object(o); !o) return why;
            FoundComponent fc = componentOn(*e, *o, cmd->name);
            if (!fc.component) return fc.wrong ? fc.why : cmd->written + ": expected a " + cmd->name + ", found " + fc.why;
            const OpInfo* op = fc.component->type().op(cmd->member);
            if (!op) return cmd->written + ": " + cmd->name + " has no operation " + quote(cmd->member);
            // Stays at its default when the script gives no argument. Otherwise an operation that
            // takes an object gets the object found; for the rest, 7 becomes an int, true and
            // false become 1 and 0, and all else stays text. A number must read back exactly as
            // written and fit an int, so 007 is passed as text.
            OpArg arg;
            if (cmd->arg) {
                if (!op->takesArg) return cmd->written + ": " + cmd->name + "." + cmd->member + " takes no argument";
                if (op->takesObject) {
                    // Its argument is an OBJECT, written as anywhere else in a script.
                    Found f = resolve(*e, *cmd->arg);
                    if (!f.object) return f.wrong ? f.why : cmd->written + ": expected an object as the argument, found " + f.why;
                    arg = Ref<GameObject>(f.object);
                } else if (auto v = toWhole(*cmd->arg); v && std::to_string(*v) == *cmd->arg && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
                    arg = static_cast<int>(*v);
                else if (*cmd->arg == "true" || *cmd->arg == "false") arg = *cmd->arg == "true" ? 1 : 0;
                else arg = *cmd->arg;
            }
            e->callOp(*fc.component, cmd->member, arg);
            return std::string();
        });
        break;
    case Kind::Place:
        queue(c, [cmd, object] {
            GameObject* o = nullptr;
            if (std::string why = object(o); !o) return why;
            o->setPosition(cmd->vec);
            // A heading replaces the whole rotation, with 0 around x and z; without one, the
            // object keeps the rotation it has.
            if (cmd->heading) o->setRotation(fromEuler({0, *cmd->heading, 0}));
            return std::string();
        });
        break;
    case Kind::Load:
        queue(c, [e, cmd] {
            // Names come before numbers: a scene named 2 is loaded by `2` even if its index is
            // another. Only when no scene has that name is the text read as an index, which with 5
            // scenes must be 0 to 4.
            int index = e->sceneIndexOf(cmd->name);
            if (auto v = toWhole(cmd->name); index < 0 && v) {
                if (*v < 0 || *v >= e->sceneCount())
                    return cmd->written + ": expected a build index 0 to " + std::to_string(e->sceneCount() - 1) +
                           ", found " + cmd->name;
                index = static_cast<int>(*v);
            }
            if (index < 0) return cmd->written + ": expected a scene of the build list, found none named " + quote(cmd->name);
            e->loadScene(index);
            return std::string();
        });
        break;
    case Kind::SettingInt:
        queue(c, [e, cmd] {
            e->settings().setInt(cmd->name, static_cast<int>(cmd->count));
            return std::string();
        });
        break;
    case Kind::SettingString:
        queue(c, [e, cmd] {
            e->settings().setString(cmd->name, *cmd->arg);
            return std::string();
        });
        break;
    case Kind::FrameTime:
        queue(c, [e, cmd] {
            // The flag takes the fixed frame time away again; otherwise the given seconds are set.
            e->setFrameTime(cmd->flag ? std::nullopt : std::optional<double>(cmd->seconds));
            return std::string();
        });
        break;
    case Kind::Network:
        queue(c, [e, cmd] {
            e->network().pin(cmd->flag);
            return std::string();
        });
        break;
    case Kind::Print: {
        // Only a mistake in the script fails here. An object that does not exist is printed as
        // such, and the script goes on.
        Check r = describe(c.condition);
        if (r.status == Check::Wrong) fail(c.line, r.found);
        else *out_ << at(c.line) << r.found << std::endl;
        break;
    }
    case Kind::Screenshot:
        // Tested when the command is reached and not inside the action, because no frame can give
        // the run a writer.
        if (!screenshot_) {
            fail(c.line, c.written + ": a screenshot needs a window, and this run has none (run without --headless)");
            break;
        }
        // Holds the runner itself, to reach screenshot_. The hook finds the action only through
        // shared_, which the runner owns.
        queue(c, [this, cmd] {
            std::string why = screenshot_(cmd->name);
            return why.empty() ? why : cmd->written + ": " + why;
        });
        break;
    }
}

// Looks for the clip among those started since the last match and moves the cursor just behind it.
// With a, b, c started, `played b` leaves only c to look at, so `played a` then fails. A check
// that finds nothing leaves the cursor in place, so `until` can repeat it.
PlayScript::Check PlayScript::checkPlayed(const std::string& clip) {
    auto* sound = engine_.system<SoundSystem>();
    if (!sound) return {Check::Wrong, "played " + quote(clip) + ": this run has no sound system"};
    const auto& clips = sound->startedClips();
    // If the list has become shorter, the cursor goes back to its end; otherwise it would point
    // past clips that start later.
    if (playedCursor_ > clips.size()) playedCursor_ = clips.size();
    for (size_t i = playedCursor_; i < clips.size(); ++i)
        if (clips[i] == clip) {
            playedCursor_ = i + 1;
            return {Check::Holds, {}};
        }
    if (playedCursor_ == clips.size()) return {Check::NotYet, "no clip started since the last played check"};
    std::string found;
    for (size_t i = playedCursor_, shownCount = 0; i < clips.size(); ++i, ++shownCount) {
        // Reached only when there is an eleventh clip, so exactly ten names are shown without
        // dots.
        if (shownCount == 10) {
            found += ", ...";
            break;
        }
        found += (found.empty() ? "" : ", ") + quote(clips[i]);
    }
    return {Check::NotYet, "only " + found};
}

// Negation swaps holds and not yet, but leaves a mistake in the script as it is. A missing object
// counts as not yet, so a negated condition about it holds.
PlayScript::Check PlayScript::check(const ScriptCondition& c) {
    Check r = checkOne(c);
    if (!c.negated || r.status == Check::Wrong) return r;
    if (r.status == Check::Holds) return {Check::NotYet, r.found.empty() ? "that it holds" : r.found};
    return {Check::Holds, r.found};
}

namespace {

std::string showValue(const ScriptValue& v) {
    if (auto* d = std::get_if<double>(&v)) return formatNumber(*d);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&v)) return quote(*s);
    if (auto* o = std::get_if<GameObject*>(&v)) return *o ? quote((*o)->path()) : "null";
    return "nothing (out of range)";
}

// Rounded to 0.0001, so that float noise (50.000015, 1e-06) does not hide the value.
std::string showVec(const Vec3& v, const char* sep) {
    auto one = [](float f) { return formatNumber(std::round(static_cast<double>(f) * 1e4) / 1e4 + 0.0); }; // + 0: no -0
    return one(v.x) + sep + one(v.y) + sep + one(v.z);
}

// The gap between two angles in degrees, modulo 360.
double angleGap(double a, double b) {
    // 350 and 10 differ by 340, which the next line turns into the shorter way round, 20.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

bool sameAngles(const Vec3& found, const Vec3& want, double tolerance) {
    auto within = [&](const Vec3& f) {
        // Each axis has to be within the tolerance by itself, and both readings are tried as a
        // whole: found angles of (170, 0, 0) also match a wanted (10, 180, 180).
        for (int k = 0; k < 3; ++k)
            if (angleGap(f[k], want[k]) > tolerance + 1e-6) return false;
        return true;
    };
    // The same rotation also reads as (180 - x, y + 180, z + 180).
    return within(found) || within({180.0f - found.x, found.y + 180.0f, found.z + 180.0f});
}

// The value of a field of the condition's object, or why it cannot be read.
struct FieldRead {
    ScriptValue value;
    std::string what; // BEHAVIOUR.FIELD[INDEX]
    // Present when the read failed; `value` counts only without it.
    std::optional<std::string> why;
    bool wrong = false;
};

FieldRead readField(Engine& e, const ScriptCondition& c) {
    FieldRead r;
    r.what = c.type + "." + c.member + (c.index >= 0 ? "[" + std::to_string(c.index) + "]" : "");
    Found f = resolve(e, c.object);
    if (!f.object) return {{}, r.what, f.why, f.wrong};
    FoundComponent fc = componentOn(e, *f.object, c.type);
    if (!fc.component) return {{}, r.what, fc.why, fc.wrong};
    // Registered fields come first, so a type that registers `text` itself is read through its own
    // field.
    if (const FieldInfo* field = fc.component->type().field(c.member)) {
        r.value = field->read(*fc.component, c.index);
        return r;
    }
    // A text label shows its text whether or not it is a registered field.
    if (auto* label = dynamic_cast<UiText*>(fc.component); label && c.member == "text" && c.index < 0) {
        r.value = label->text;
        return r;
    }
    return {{}, r.what, c.type + " has no field " + quote(c.member), true};
}

} // namespace

// Answers the condition without its negation. `found` describes the state of the game for the
// message, and is filled in even when the condition holds, because check() may turn the result
// round.
PlayScript::Check PlayScript::checkOne(const ScriptCondition& c) {
    Engine& e = engine_;
    auto holds = [](bool yes, std::string found) {
        return Check{yes ? Check::Holds : Check::NotYet, std::move(found)};
    };
    auto missing = [](const Found& f) { return Check{f.wrong ? Check::Wrong : Check::NotYet, f.why}; };
    auto tf = [](bool b) { return std::string(b ? "true" : "false"); };

    // Compares a value read from the game with VALUE.
    auto compare = [&](const ScriptValue& v, const std::string& what) -> Check {
        // The type of the value in the game decides how VALUE is read. Numbers take every
        // operator, while the other kinds take only == and !=; an operator or a VALUE that does
        // not suit the type is a mistake in the script.
        const bool equality = c.op == CompareOp::Eq || c.op == CompareOp::Ne;
        auto wrong = [&](const std::string& kind) {
            return Check{Check::Wrong, what + " is " + kind + "; " + opText(c.op) + " " + quote(c.value) + " cannot compare with it"};
        };
        if (auto* d = std::get_if<double>(&v)) {
            if (!c.number) return wrong("a number");
            return holds(compareNumbers(*d, c.op, *c.number), formatNumber(*d));
        }
        if (auto* b = std::get_if<bool>(&v)) {
            if (!equality || (c.value != "true" && c.value != "false")) return wrong("true or false");
            // Comparing with the operator turns the answer round for !=: with true in the game,
            // `!= false` gives false == false, which holds.
            return holds((*b == (c.value == "true")) == (c.op == CompareOp::Eq), tf(*b));
        }
        if (auto* s = std::get_if<std::string>(&v)) {
            if (!equality) return wrong("text");
            return holds((*s == c.value) == (c.op == CompareOp::Eq), quote(*s));
        }
        if (auto* o = std::get_if<GameObject*>(&v)) {
            if (!equality) return wrong("a reference");
            // An empty reference equals only null. Other references match by name or by full path,
            // so a short name in the script is enough, though several objects may share it.
            const bool same = c.value == "null" ? *o == nullptr : *o && ((*o)->name == c.value || (*o)->path() == c.value);
            return holds(same == (c.op == CompareOp::Eq), *o ? quote((*o)->path()) : "null");
        }
        if (!equality) return wrong("nothing (out of range)");
        // An index out of range behaves like null, so `== null` can test whether a list has ended,
        // and != holds against any other VALUE.
        return holds((c.value == "null") == (c.op == CompareOp::Eq), "nothing (out of range)");
    };

    switch (c.kind) {
    case CondKind::Scene: {
        const std::string name = e.sceneName();
        return holds(name == c.text, quote(name));
    }
    case CondKind::Active: {
        Found f = resolve(e, c.object);
        if (!f.object) return missing(f);
        return holds(f.object->activeInHierarchy() == c.flag, tf(f.object->activeInHierarchy()));
    }
    case CondKind::Enabled: {
        Found f = resolve(e, c.object);
        if (!f.object) return missing(f);
        FoundComponent fc = componentOn(e, *f.object, c.type);
        if (!fc.component) return {fc.wrong ? Check::Wrong : Check::NotYet, fc.why};
        return holds(fc.component->enabled() == c.flag, tf(fc.component->enabled()));
    }
    case CondKind::Text: {
        Found f = resolve(e, c.object);
        if (!f.object) return missing(f);
        auto* label = f.object->get<UiText>();
        // Not a mistake in the script, as the label may still be added while `until` waits.
        if (!label) return {Check::NotYet, quote(f.object->path()) + " without a text label"};
        return holds(label->text == c.text, quote(label->text));
    }
    case CondKind::SettingInt: {
        const int v = e.settings().getInt(c.text);
        // The number has to be set for this kind of condition; it is read here without a test.
        return holds(compareNumbers(v, c.op, *c.number), std::to_string(v));
    }
    case CondKind::SettingString: {
        const std::string v = e.settings().getString(c.text);
        return holds(v == c.value, quote(v));
    }
    case CondKind::TimeScale:
        return holds(compareNumbers(e.time().timeScale, c.op, *c.number), formatNumber(e.time().timeScale));
    case CondKind::Field: {
        FieldRead r = readField(e, c);
        if (r.why) return {r.wrong ? Check::Wrong : Check::NotYet, *r.why};
        return compare(r.value, r.what);
    }
    case CondKind::Shared: {
        const SharedField* s = e.types().shared(c.type);
        // Shared fields belong to the registry and not to an object, so an unknown name is taken
        // as a mistake and not waited for.
        if (!s) return {Check::Wrong, "no shared field is named " + quote(c.type)};
        return compare(s->read(), c.type);
    }
    case CondKind::Position: {
        Found f = resolve(e, c.object);
        if (!f.object) return missing(f);
        const Vec3 p = f.object->position();
        // The tolerance is a radius and not a limit for each axis: an offset of (3, 4, 0) is 5
        // away. Doubles keep the subtraction from adding float error of its own.
        const double d = glm::length(glm::dvec3(p) - glm::dvec3(c.position));
        return holds(d <= c.tolerance + 1e-9, "(" + showVec(p, ", ") + "), " + formatNumber(d) + " away");
    }
    case CondKind::Rotation: {
        Found f = resolve(e, c.object);
        if (!f.object) return missing(f);
        const Vec3 r = f.object->eulerAngles();
        return holds(sameAngles(r, c.position, c.tolerance), "(" + showVec(r, ", ") + ")");
    }
    case CondKind::Log:
        return holds(e.log().contains(c.text), "no such line among " + std::to_string(e.log().written()));
    case CondKind::Logged: {
        const std::size_t count = e.log().count(c.text);
        return holds(compareNumbers(static_cast<double>(count), c.op, *c.number), std::to_string(count));
    }
    case CondKind::Played:
        return checkPlayed(c.text);
    case CondKind::Listener: {
        auto* sound = e.system<SoundSystem>();
        if (!sound) return {Check::Wrong, "listener: this run has no sound system"};
        return holds(compareNumbers(sound->listenerVolume, c.op, *c.number), formatNumber(sound->listenerVolume));
    }
    // This kind serves only `print`, through describe(), and cannot be checked.
    case CondKind::Setting:
        break;
    }
    return {Check::Wrong, "unknown condition"};
}

// Gives the text for `print`, where Holds only means that there is something to show.
PlayScript::Check PlayScript::describe(const ScriptCondition& c) {
    Engine& e = engine_;
    auto object = [&](GameObject*& o) -> std::optional<Check> {
        Found f = resolve(e, c.object);
        o = f.object;
        if (o) return std::nullopt;
        // A missing object is an answer here, so its reason becomes the printed text; only a wrong
        // lookup fails the script.
        return Check{f.wrong ? Check::Wrong : Check::Holds, f.why};
    };
    GameObject* o = nullptr;
    switch (c.kind) {
    case CondKind::Position:
        if (auto why = object(o)) return *why;
        return {Check::Holds, showVec(o->position(), " ")};
    case CondKind::Rotation:
        if (auto why = object(o)) return *why;
        return {Check::Holds, showVec(o->eulerAngles(), " ")};
    case CondKind::Text: {
        if (auto why = object(o)) return *why;
        auto* label = o->get<UiText>();
        return {Check::Holds, label ? quote(label->text) : quote(o->path()) + " without a text label"};
    }
    case CondKind::Field: {
        FieldRead r = readField(e, c);
        if (r.why) return {r.wrong ? Check::Wrong : Check::Holds, *r.why};
        return {Check::Holds, showValue(r.value)};
    }
    case CondKind::Shared: {
        const SharedField* s = e.types().shared(c.type);
        if (!s) return {Check::Wrong, "no shared field is named " + quote(c.type)};
        return {Check::Holds, showValue(s->read())};
    }
    case CondKind::Setting: {
        SettingsStore& st = e.settings();
        // Asked first, because a key that is not stored would answer each read below with the
        // default, and so look like a value.
        if (!st.hasKey(c.text)) return {Check::Holds, "not stored"};
        // A read of the wrong kind gives the default, so two defaults tell the kind.
        if (st.getInt(c.text, 0) == st.getInt(c.text, 1)) return {Check::Holds, std::to_string(st.getInt(c.text))};
        // Neither a whole number nor, after this test, text: what remains is read as a float.
        if (st.getString(c.text, "a") == st.getString(c.text, "b")) return {Check::Holds, quote(st.getString(c.text))};
        return {Check::Holds, formatNumber(st.getFloat(c.text))};
    }
    case CondKind::TimeScale:
        return {Check::Holds, formatNumber(e.time().timeScale)};
    case CondKind::Listener: {
        auto* sound = e.system<SoundSystem>();
        if (!sound) return {Check::Wrong, "print listener: this run has no sound system"};
        return {Check::Holds, formatNumber(sound->listenerVolume)};
    }
    case CondKind::Scene:
        return {Check::Holds, quote(e.sceneName())};
    default:
        // Kinds without a value of their own to show, such as log lines or played clips, end in
        // the error below.
        break;
    }
    return {Check::Wrong, "print: nothing to show"};
}

} // namespace sc
