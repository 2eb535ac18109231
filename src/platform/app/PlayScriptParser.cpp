// Reading play scripts: lines into words, words into commands and conditions.
#include "platform/app/PlayScript.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/app/ScriptWords.h"
#include "platform/input/Input.h"

namespace sc {

using namespace script;

namespace {

using Kind = ScriptCommand::Kind;
using CondKind = ScriptCondition::Kind;

// A word remembers whether it was quoted because its text alone cannot tell: an unquoted `not`
// negates and an unquoted `within` starts a time limit, while the quoted forms are plain text. A
// quoted word is also refused as a command name.
struct Word {
    std::string text;
    bool quoted = false;
};

// Puts quotes around a word that had them, that is empty, or that holds a character splitWords
// treats specially. `Menu` stays as it is, while `Main Menu` and the empty word come back quoted.
std::string shown(const Word& w) {
    bool plain = !w.quoted && !w.text.empty();
    for (char c : w.text)
        if (c == ' ' || c == '\t' || c == '"' || c == '\n' || c == '\\') plain = false;
    // Only a leading `#` needs quotes, since splitWords ends the line at a `#` only where a word
    // would begin; `a#b` is one plain word.
    if (w.text.starts_with('#')) plain = false;
    return plain ? w.text : quote(w.text);
}

// Rebuilds the text from the words in [from, to), cut off at the end of the list, so messages show
// single spaces and no comment: `frames   5  # go` becomes `frames 5`.
std::string joined(const std::vector<Word>& words, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < words.size(); ++i) out += (i > from ? " " : "") + shown(words[i]);
    return out;
}

// Splits a line into words; throws std::invalid_argument for a quote that is not closed.
std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    // A carriage return counts as space because parsePlayScript cuts lines at \n only; otherwise
    // the last word of a line ending in \r\n would carry it.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (true) {
        while (i < line.size() && space(line[i])) ++i;
        // Tested only between words, so a `#` inside quotes or further along in a word is ordinary
        // text.
        if (i >= line.size() || line[i] == '#') break;
        Word w;
        if (line[i] == '"') {
            // Set before any character is read, so `""` still yields a word, with empty text,
            // instead of vanishing from the word count.
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\' || line[i] == 'n'))
                    c = line[i] == 'n' ? (++i, '\n') : line[i++];
                w.text += c;
            }
            // Reached with `closed` unset when the line ran out first. A quoted word cannot span
            // lines, because this function gets one line at a time; a line break in a text is
            // written \n.
            if (!closed) throw std::invalid_argument("a quoted word is not closed: " + brief(line));
            // `"a"b` is refused instead of being read as two words. A comment right after the
            // closing quote needs a space before it for the same reason.
            if (i < line.size() && !space(line[i]))
                throw std::invalid_argument("a quoted word must end at a space: " + brief(line));
        } else {
            while (i < line.size() && !space(line[i])) {
                // Without this, `name="a b"` would quietly become the two words `name="a` and
                // `b"`.
                if (line[i] == '"')
                    throw std::invalid_argument("a quote inside a word (quote the whole word): " + brief(line));
                w.text += line[i++];
            }
        }
        words.push_back(std::move(w));
    }
    return words;
}

// The whole text must be a finite number: `1.5x`, the empty text, `+5` and `1e400` give nullopt.
// from_chars does read `inf` and `nan`, hence the isfinite test. It ignores the locale, so the
// decimal sign is a point on any machine.
std::optional<double> toNumber(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<CompareOp> toOp(const std::string& s) {
    if (s == "==") return CompareOp::Eq;
    if (s == "!=") return CompareOp::Ne;
    if (s == "<") return CompareOp::Lt;
    if (s == "<=") return CompareOp::Le;
    if (s == ">") return CompareOp::Gt;
    if (s == ">=") return CompareOp::Ge;
    return std::nullopt;
}

// Throws with a message that the caller prefixes with FILE:LINE.
struct LineParser {
    // A reference, so the words must outlive the parser. The commands and conditions it returns
    // hold their own copies of the strings and may outlive both.
    const std::vector<Word>& w;
    // The whole command even when `until` parses a shortened word list, so a usage message quotes
    // the full line.
    std::string written;

    [[noreturn]] void usage(const char* form) const {
        throw std::invalid_argument(std::string("expected ") + form + ", found " + brief(written));
    }
    // No range check: callers compare the word count first. word(0) exists because parsePlayScript
    // skips lines without words.
    const std::string& word(size_t i) const { return w[i].text; }

    double number(size_t i, const char* what) const {
        auto v = toNumber(word(i));
        if (!v) throw std::invalid_argument(std::string("expected ") + what + ", found " + brief(word(i)));
        return *v;
    }
    // A number that goes into a float, refused where it would not fit.
    float single(size_t i, const char* what) const {
        const double v = number(i, what);
        // Compared as a double before narrowing, since converting a value outside the float range
        // is undefined. 1e39 is refused here, while 0.1 passes and becomes the nearest float.
        if (std::fabs(v) > std::numeric_limits<float>::max())
            throw std::invalid_argument(std::string("expected ") + what + ", found " + brief(word(i)) + ", too large");
        return static_cast<float>(v);
    }
    // Only the exact lowercase words count; `True` and `1` are refused.
    bool flag(size_t i) const {
        if (word(i) == "true") return true;
        if (word(i) == "false") return false;
        throw std::invalid_argument("expected true or false, found " + brief(word(i)));
    }
    CompareOp op(size_t i) const {
        auto o = toOp(word(i));
        if (!o) throw std::invalid_argument("expected a comparison (== != < <= > >=), found " + brief(word(i)));
        return *o;
    }
    // The parse serves only as a check of the form; its result is dropped and the word is handed
    // on as written. Whether such an object exists is not asked here.
    const std::string& object(size_t i) const {
        if (!parseObjectWords(word(i)))
            throw std::invalid_argument("expected OBJECT (a name, a path A/B, tag:TAG or with:BEHAVIOUR, then any "
                                        "=>BEHAVIOUR.FIELD or =>BEHAVIOUR.FIELD[INDEX]), found " +
                                        brief(word(i)));
        return word(i);
    }
    const std::string& behaviour(size_t i) const {
        if (!parseBehaviour(word(i)))
            throw std::invalid_argument("expected BEHAVIOUR or BEHAVIOUR#N, found " + brief(word(i)));
        return word(i);
    }
    // Reads three words in a row, and serves coordinates as well as angles; `what` names them in
    // the message. The caller must already know that all three words are there.
    Vec3 angles(size_t from, const char* what) const {
        Vec3 v{0.0f};
        for (int k = 0; k < 3; ++k) v[k] = single(from + static_cast<size_t>(k), what);
        return v;
    }
    // Zero is allowed. A negative tolerance is reported with the form of the whole condition, a
    // word that is no number with the short text.
    double tolerance(size_t i, const char* form) const {
        const double t = number(i, "a tolerance (0 or more)");
        if (t < 0) usage(form);
        return t;
    }
    // Checking the name while parsing makes a misspelt key fail before the script runs its first
    // command.
    const std::string& key(size_t i) const {
        if (!Input::isKnownKey(word(i)))
            throw std::invalid_argument("unknown key " + brief(word(i)) +
                                        " (keys are names such as Escape, Space, Return, Tab, PageUp, PageDown, "
                                        "Left, Right, Up, Down, A to Z, 0 to 9, F1 to F12)");
        return word(i);
    }
    // The range is tested before narrowing, so 2147483648 is an error and does not wrap to a
    // negative number.
    int settingInt(size_t i) const {
        auto v = toWhole(word(i));
        if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
            throw std::invalid_argument("expected a whole number for an int setting, found " + brief(word(i)));
        return static_cast<int>(*v);
    }

    // words [from, size) are a condition
    ScriptCondition condition(size_t from) const {
        static const char* kForms =
            "a condition: scene NAME, active OBJECT true|false, enabled OBJECT BEHAVIOUR true|false, text OBJECT "
            "TEXT, setting int KEY OP N, setting string KEY TEXT, timescale OP X, field OBJECT BEHAVIOUR.FIELD OP "
            "VALUE, shared CLASS.FIELD OP VALUE, position OBJECT X Y Z [TOLERANCE], rotation OBJECT X Y Z "
            "[TOLERANCE], log TEXT, logged TEXT OP N, played CLIP, listener OP X or not CONDITION";
        ScriptCondition c;
        // Counts the words of the condition with its keyword, which is why `scene NAME` needs 2.
        // `from` must not exceed the number of words or this unsigned subtraction wraps; `command`
        // passes 1 and always has the command word at 0.
        const size_t n = w.size() - from;
        if (n == 0) usage(kForms);
        c.written = joined(w, from, w.size());
        const std::string& kind = word(from);
        auto need = [&](size_t count, const char* form) {
            if (n != count) usage(form);
        };
        // The rest is parsed as a condition of its own and its flag flipped, so `not not scene A`
        // ends with `negated` false. A quoted "not" is no negation and ends as an unknown
        // condition.
        if (kind == "not" && !w[from].quoted) {
            if (n == 1) usage("not CONDITION");
            c = condition(from + 1);
            c.negated = !c.negated;
            // The inner call recorded its text without this `not`, so it is written again from
            // here.
            c.written = joined(w, from, w.size());
            return c;
        }
        if (kind == "scene") {
            need(2, "scene NAME");
            c.kind = CondKind::Scene;
            c.text = word(from + 1);
        } else if (kind == "active") {
            need(3, "active OBJECT true|false");
            c.kind = CondKind::Active;
            c.object = object(from + 1);
            c.flag = flag(from + 2);
        } else if (kind == "enabled") {
            need(4, "enabled OBJECT BEHAVIOUR true|false");
            c.kind = CondKind::Enabled;
            c.object = object(from + 1);
            c.type = behaviour(from + 2);
            c.flag = flag(from + 3);
        } else if (kind == "text") {
            need(3, "text OBJECT TEXT");
            c.kind = CondKind::Text;
            c.object = object(from + 1);
            c.text = word(from + 2);
        } else if (kind == "setting" && n >= 2 && word(from + 1) == "int") {
            // Five words: setting, int, KEY, OP and N. The `n >= 2` in the branch tests keeps a
            // lone `setting` from reading past the end; it falls through to the usage message
            // below.
            need(5, "setting int KEY OP N");
            c.kind = CondKind::SettingInt;
            c.text = word(from + 2);
            c.op = op(from + 3);
            c.value = word(from + 4);
            c.number = settingInt(from + 4);
        } else if (kind == "setting" && n >= 2 && word(from + 1) == "string") {
            need(4, "setting string KEY TEXT");
            c.kind = CondKind::SettingString;
            c.text = word(from + 2);
            c.value = word(from + 3);
        } else if (kind == "setting") {
            usage("setting int KEY OP N or setting string KEY TEXT");
        } else if (kind == "timescale") {
            need(3, "timescale OP X");
            c.kind = CondKind::TimeScale;
            c.op = op(from + 1);
            c.value = word(from + 2);
            c.number = number(from + 2, "a time scale");
        } else if (kind == "field") {
            need(5, "field OBJECT BEHAVIOUR.FIELD OP VALUE");
            c.kind = CondKind::Field;
            c.object = object(from + 1);
            // `true` lets the member carry an [INDEX]; `shared` and `call` pass false and take
            // only the two names.
            auto m = parseMember(word(from + 2), true);
            if (!m)
                throw std::invalid_argument("expected BEHAVIOUR.FIELD or BEHAVIOUR.FIELD[INDEX], found " +
                                            brief(word(from + 2)));
            c.type = m->type;
            c.member = m->field;
            c.index = m->index;
            c.op = op(from + 3);
            c.value = word(from + 4);
            // Stays empty for values such as `null`, `true` or an object name, which is no error
            // here: the parser does not know the type of the field, so it keeps both the text and
            // the number if there is one.
            c.number = toNumber(c.value);
        } else if (kind == "shared") {
            need(4, "shared CLASS.FIELD OP VALUE");
            c.kind = CondKind::Shared;
            if (!parseMember(word(from + 1), false))
                throw std::invalid_argument("expected CLASS.FIELD, found " + brief(word(from + 1)));
            // The dotted name is kept whole in `type` and `member` stays empty, unlike `field`,
            // which splits the two.
            c.type = word(from + 1);
            c.op = op(from + 2);
            c.value = word(from + 3);
            c.number = toNumber(c.value);
        } else if (kind == "position") {
            if (n != 5 && n != 6) usage("position OBJECT X Y Z [TOLERANCE]");
            c.kind = CondKind::Position;
            c.object = object(from + 1);
            c.position = angles(from + 2, "a coordinate");
            // Without a sixth word the tolerance stays at the 0.01 a condition starts with.
            if (n == 6) c.tolerance = tolerance(from + 5, "position OBJECT X Y Z [TOLERANCE] with a TOLERANCE of 0 or more");
        } else if (kind == "rotation") {
            if (n != 5 && n != 6) usage("rotation OBJECT X Y Z [TOLERANCE]");
            c.kind = CondKind::Rotation;
            c.object = object(from + 1);
            c.position = angles(from + 2, "an angle in degrees");
            // Set in both cases because angles default to 0.5 rather than to the 0.01 of
            // positions.
            c.tolerance = n == 6 ? tolerance(from + 5, "rotation OBJECT X Y Z [TOLERANCE] with a TOLERANCE of 0 or more") : 0.5;
        } else if (kind == "logged") {
            need(4, "logged TEXT OP N");
            c.kind = CondKind::Logged;
            c.text = word(from + 1);
            c.op = op(from + 2);
            c.value = word(from + 3);
            auto v = toWhole(c.value);
            // `logged TEXT == 0` is a valid way to say that a line never came; a negative count is
            // refused.
            if (!v || *v < 0) throw std::invalid_argument("expected a whole number of lines (0 or more), found " + brief(c.value));
            c.number = static_cast<double>(*v);
        } else if (kind == "listener") {
            need(3, "listener OP X");
            c.kind = CondKind::Listener;
            c.op = op(from + 1);
            c.value = word(from + 2);
            c.number = number(from + 2, "a volume");
        } else if (kind == "log") {
            need(2, "log TEXT");
            c.kind = CondKind::Log;
            c.text = word(from + 1);
        } else if (kind == "played") {
            need(2, "played CLIP");
            c.kind = CondKind::Played;
            c.text = word(from + 1);
        } else {
            throw std::invalid_argument("unknown condition " + brief(kind) + "; expected " + kForms);
        }
        return c;
    }

    // words [from, size) say what `print` writes
    ScriptCondition printed(size_t from) const {
        static const char* kForms = "print position OBJECT, rotation OBJECT, field OBJECT BEHAVIOUR.FIELD, shared "
                                    "CLASS.FIELD, setting KEY, text OBJECT, timescale, listener or scene";
        // Borrows the condition type just to name what to read: `op`, `value` and `number` keep
        // their defaults and mean nothing here. `not` is no keyword in this method, so `print not
        // scene` gets the usage message.
        ScriptCondition c;
        const size_t n = w.size() - from;
        if (n == 0) usage(kForms);
        c.written = joined(w, from, w.size());
        const std::string& kind = word(from);
        auto need = [&](size_t count) {
            if (n != count) usage(kForms);
        };
        if (kind == "position" || kind == "rotation" || kind == "text") {
            need(2);
            c.kind = kind == "position" ? CondKind::Position : kind == "rotation" ? CondKind::Rotation : CondKind::Text;
            c.object = object(from + 1);
        } else if (kind == "field") {
            need(3);
            c.kind = CondKind::Field;
            c.object = object(from + 1);
            auto m = parseMember(word(from + 2), true);
            if (!m)
                throw std::invalid_argument("expected BEHAVIOUR.FIELD or BEHAVIOUR.FIELD[INDEX], found " +
                                            brief(word(from + 2)));
            c.type = m->type;
            c.member = m->field;
            c.index = m->index;
        } else if (kind == "shared") {
            need(2);
            c.kind = CondKind::Shared;
            if (!parseMember(word(from + 1), false))
                throw std::invalid_argument("expected CLASS.FIELD, found " + brief(word(from + 1)));
            c.type = word(from + 1);
        } else if (kind == "setting") {
            need(2);
            // This kind comes only from `print`, where the script does not say whether the key
            // holds an int or a string; `condition` always picks one of the two.
            c.kind = CondKind::Setting;
            c.text = word(from + 1);
        } else if (kind == "timescale" || kind == "listener" || kind == "scene") {
            need(1);
            c.kind = kind == "timescale" ? CondKind::TimeScale : kind == "listener" ? CondKind::Listener : CondKind::Scene;
        } else {
            usage(kForms);
        }
        return c;
    }

    // Picks the command by its first word and checks the word count before reading further words.
    // Fields a command does not use keep their defaults, and `line` is filled in by
    // parsePlayScript.
    ScriptCommand command() const {
        ScriptCommand c;
        c.written = written;
        const std::string& name = word(0);
        const size_t n = w.size();
        auto need = [&](size_t count, const char* form) {
            if (n != count) usage(form);
        };
        if (name == "frames") {
            need(2, "frames N");
            auto v = toWhole(word(1));
            if (!v || *v < 0) throw std::invalid_argument("expected a whole number of frames (0 or more), found " + brief(word(1)));
            c.kind = Kind::Frames;
            c.count = *v;
        } else if (name == "wait") {
            need(2, "wait SECONDS");
            c.kind = Kind::Wait;
            c.seconds = number(1, "seconds (0 or more)");
            if (c.seconds < 0) throw std::invalid_argument("expected seconds (0 or more), found " + brief(word(1)));
        } else if (name == "until") {
            c.kind = Kind::Until;
            c.seconds = 60;
            size_t end = n;
            // The limit is looked for from the end, because conditions differ in length. In `until
            // scene Menu within 5`, n is 5, word 3 is `within`, so `seconds` becomes 5 and `end`
            // 3, leaving `until scene Menu`. With `until within 5` only `until` is left, and
            // `condition` reports that the condition is lacking.
            if (n >= 3 && word(n - 2) == "within" && !w[n - 2].quoted) {
                c.seconds = number(n - 1, "seconds after within (0 or more)");
                if (c.seconds < 0)
                    throw std::invalid_argument("expected seconds after within (0 or more), found " + brief(word(n - 1)));
                end = n - 2;
            }
            // `condition` reads to the end of its word list, so the limit has to be cut off in a
            // copy. The copy keeps the command word at index 0, so the condition still starts at
            // 1.
            std::vector<Word> cond(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(end));
            c.condition = LineParser{cond, written}.condition(1);
        } else if (name == "expect") {
            c.kind = Kind::Expect;
            c.condition = condition(1);
        } else if (name == "click" || name == "press" || name == "release") {
            need(2, name == "click" ? "click OBJECT" : name == "press" ? "press OBJECT" : "release OBJECT");
            c.kind = name == "click" ? Kind::Click : name == "press" ? Kind::Press : Kind::Release;
            c.object = object(1);
        } else if (name == "key") {
            need(3, "key down|up|tap KEY");
            if (word(1) == "down") c.kind = Kind::KeyDown;
            else if (word(1) == "up") c.kind = Kind::KeyUp;
            else if (word(1) == "tap") c.kind = Kind::KeyTap;
            else usage("key down|up|tap KEY");
            c.name = key(2);
        } else if (name == "pointer") {
            // The word count decides first: two words must be `down` or `up`, three are
            // coordinates, so `pointer 5` is a usage error.
            if (n == 2 && word(1) == "down") c.kind = Kind::PointerDown;
            else if (n == 2 && word(1) == "up") c.kind = Kind::PointerUp;
            else if (n == 3) {
                c.kind = Kind::PointerMove;
                c.vec = {single(1, "a pixel x"), single(2, "a pixel y"), 0};
            } else usage("pointer X Y, pointer down or pointer up");
        } else if (name == "axis") {
            need(3, "axis NAME VALUE");
            c.kind = Kind::Axis;
            c.name = word(1);
            // The single value travels in `vec.x`; y and z stay 0.
            c.vec.x = single(2, "an axis value");
        } else if (name == "tilt") {
            need(4, "tilt X Y Z");
            c.kind = Kind::Tilt;
            c.vec = {single(1, "x"), single(2, "y"), single(3, "z")};
        } else if (name == "call") {
            if (n != 3 && n != 4) usage("call OBJECT BEHAVIOUR.OPERATION [ARG]");
            c.kind = Kind::Call;
            c.object = object(1);
            auto m = parseMember(word(2), false);
            if (!m) throw std::invalid_argument("expected BEHAVIOUR.OPERATION, found " + brief(word(2)));
            c.name = m->type;
            c.member = m->field;
            // Left unset without a fourth word, which keeps a call with no argument apart from one
            // given `""`.
            if (n == 4) c.arg = word(3);
        } else if (name == "place") {
            if (n != 5 && n != 6) usage("place OBJECT X Y Z [HEADING]");
            c.kind = Kind::Place;
            c.object = object(1);
            c.vec = {single(2, "x"), single(3, "y"), single(4, "z")};
            // Unset is not the same as 0: only a written heading, 0 included, sets the rotation.
            if (n == 6) c.heading = single(5, "a heading in degrees");
        } else if (name == "load") {
            need(2, "load SCENE");
            c.kind = Kind::Load;
            c.name = word(1);
        } else if (name == "setting") {
            // The count is part of the test, so a wrong number of words and an unknown kind both
            // end in the same usage message.
            if (n == 4 && word(1) == "int") {
                c.kind = Kind::SettingInt;
                c.name = word(2);
                c.count = settingInt(3);
            } else if (n == 4 && word(1) == "string") {
                c.kind = Kind::SettingString;
                c.name = word(2);
                c.arg = word(3);
            } else usage("setting int KEY N or setting string KEY TEXT");
        } else if (name == "screenshot") {
            need(2, "screenshot FILE");
            c.kind = Kind::Screenshot;
            c.name = word(1);
        } else if (name == "dt") {
            need(2, "dt SECONDS or dt real");
            c.kind = Kind::FrameTime;
            // With `real` the flag is the whole answer and `seconds` stays 0, a value no number
            // form can produce. Code that uses this command must look at the flag first.
            c.flag = word(1) == "real";
            if (!c.flag) {
                c.seconds = number(1, "seconds above 0, or real");
                if (c.seconds <= 0) throw std::invalid_argument("expected seconds above 0, or real, found " + brief(word(1)));
            }
        } else if (name == "network") {
            // The count comes first so that `word(1)` is read only when it exists.
            if (n != 2 || (word(1) != "online" && word(1) != "offline")) usage("network online or network offline");
            c.kind = Kind::Network;
            c.flag = word(1) == "online";
        } else if (name == "print") {
            c.kind = Kind::Print;
            c.condition = printed(1);
        } else {
            throw std::invalid_argument("unknown command " + brief(name) +
                                        " (commands: frames, wait, until, expect, click, press, release, key, "
                                        "pointer, axis, tilt, call, place, load, setting, screenshot, dt, network, "
                                        "print)");
        }
        return c;
    }
};

} // namespace

// Starts from an unquoted word, so the content alone decides whether quotes are added.
std::string scriptWord(std::string_view text) { return shown(Word{std::string(text), false}); }

// All or nothing: the first bad line throws and the commands read before it are dropped, so a
// script never runs in part because of a syntax error further down.
std::vector<ScriptCommand> parsePlayScript(std::string_view text, const std::string& file) {
    std::vector<ScriptCommand> out;
    int lineNo = 0;
    size_t pos = 0;
    // `<=` gives the text after a final newline its own pass as an empty line. For "a\n" the
    // second pass starts at 2, finds no words, and has already moved `pos` to 3, which ends the
    // loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        ++lineNo;
        // Both the line number and the position move on before the parsing, because blank and
        // comment lines leave through `continue`. They still count as lines, and the loop would
        // hang on them if `pos` were set later.
        pos = end + 1;
        try {
            std::vector<Word> words = splitWords(line);
            if (words.empty()) continue;
            if (words[0].quoted) throw std::invalid_argument("a command name cannot be quoted: " + brief(words[0].text));
            // `words` is declared before the parser that refers to it and lives as long.
            LineParser p{words, joined(words, 0, words.size())};
            ScriptCommand c = p.command();
            c.line = lineNo;
            out.push_back(std::move(c));
        } catch (const std::invalid_argument& e) {
            // The helpers know nothing of files or lines and throw invalid_argument; this is the
            // one place that adds the position. Other exceptions, such as running out of memory,
            // pass through unchanged.
            throw ScriptError(lineText(file, lineNo) + e.what());
        }
        if (end == text.size()) break;
    }
    return out;
}

} // namespace sc
