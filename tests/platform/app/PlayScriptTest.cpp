/*
 * Runs play scripts against an engine inside the test process and checks how they are parsed, when
 * their commands act, what their conditions find and how failures read. A script's text becomes a
 * list of commands, which PlayScript works through before each engine frame. Commands that act on
 * the game wait for the start of the next frame, while checks look at the present state at once,
 * hence the "frames 1" between the two in many scripts. The fixture keeps one engine for a whole
 * test, so frame counts and objects carry over from one run to the next.
 */
#include "platform/app/PlatformTypes.h"
#include "platform/app/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace sc {
namespace {

// A behaviour that shows what a script did to the game and when: its operations and its
// per-frame handler write into `journal` with the frame number.
class ScriptProbe : public Behaviour {
public:
    // The fields down to `updates` are registered by name in registerProbe(), which is how scripts
    // reach them. Between them they cover a number, a float, a text, a truth value, a reference
    // and an array of references.
    int count = 0;
    float speed = 0;
    std::string label;
    bool on = false;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> others;
    // Goes up once per onUpdate(). bump() writes it into the journal, which shows whether an
    // operation ran before or after the handler of the same frame.
    int updates = 0;
    // Read directly by the tests and not registered, so scripts cannot see it.
    std::vector<std::string> journal;
    // One value for the whole class, read in scripts as "shared Probe.total". Being static it
    // outlives a test, so the fixture's constructor sets it afresh.
    static inline int total = 0;

    // Puts the frame number in front, so that comparing the journal checks the time of an event as
    // well as its order.
    void note(const std::string& what) { journal.push_back(std::to_string(engine().time().frameCount) + " " + what); }

    // Counts first and then notes the input of this frame. Key and pointer events are noted
    // separately for down and up, so a key that is merely held adds no entries.
    void onUpdate() override {
        ++updates;
        const Input& in = Input::of(engine());
        if (in.keyDown("Space")) note("Space down");
        if (in.keyUp("Space")) note("Space up");
        if (in.pointerDown()) note("pointer down");
        if (watchInput) {
            // The pointer is cut to whole pixels, while to_string writes the other values with six
            // decimals: an axis of -0.5 is noted as "-0.500000".
            note("pointer " + std::to_string(int(in.pointer().x)) + "," + std::to_string(int(in.pointer().y)) +
                 " axis " + std::to_string(in.axisRaw("Horizontal")) + " tilt " + std::to_string(in.acceleration().x));
        }
    }
    // Notes how many per-frame calls this frame had seen when it ran.
    void bump() {
        ++count;
        note("bump after " + std::to_string(updates) + " updates");
    }
    // Takes a number, so a script's argument has to be converted on the way here; setLabel() takes
    // the text as it stands.
    void add(int n) {
        count += n;
        note("add " + std::to_string(n));
    }
    void setLabel(const std::string& s) {
        label = s;
        note("label " + s);
    }
    // Just asks for the end. The frame still runs to its end, and the loop in runOn() sees the
    // request before the next one.
    void stopGame() { engine().quit(0); }
    // Takes an object, for scripts whose argument names one. A null pointer is noted as "none".
    void aim(GameObject* o) { note(std::string("aim ") + (o ? o->name : "none")); }

    // Off unless a test sets it, since it adds a journal entry in every frame. It is not a
    // registered field.
    bool watchInput = false;
};

class PlayScriptTest : public ::testing::Test {
protected:
    PlayScriptTest() {
        installPlatform(engine);
        log.setEcho(false);
        registerProbe(engine);
        // Static state left by an earlier test is overwritten here, so the conditions on the
        // shared field find 7 whatever ran before.
        ScriptProbe::total = 7;
    }

    // Static and given its engine, because the test of early quits builds engines of its own. The
    // names given here are the ones scripts write, such as Probe.Add, and need not match the C++
    // names.
    static void registerProbe(Engine& e) {
        e.types()
            .type<ScriptProbe>("Probe")
            .field("count", &ScriptProbe::count)
            .field("speed", &ScriptProbe::speed)
            .field("label", &ScriptProbe::label)
            .field("on", &ScriptProbe::on)
            .field("target", &ScriptProbe::target)
            .field("others", &ScriptProbe::others)
            .field("updates", &ScriptProbe::updates)
            .op("Bump", &ScriptProbe::bump)
            .op("Add", &ScriptProbe::add)
            .op("SetLabel", &ScriptProbe::setLabel)
            .op("StopGame", &ScriptProbe::stopGame)
            .op("Aim", &ScriptProbe::aim)
            .shared("total", &ScriptProbe::total);
    }

    // Runs a script the way the executable does; "" when it passed, else its failure.
    std::string run(std::string_view text, PlayScript::ScreenshotWriter writer = {}) {
        return runOn(engine, text, std::move(writer));
    }
    // Gives a parse error and a failure during the run back in the same form, as text, so a test
    // can compare either with one string. The script lives just as long as the call, while what it
    // did to the engine stays.
    static std::string runOn(Engine& engine, std::string_view text, PlayScript::ScreenshotWriter writer = {}) {
        try {
            PlayScript script(engine, "t.play", parsePlayScript(text, "t.play"));
            script.setScreenshotWriter(std::move(writer));
            // The quit request is looked at before the script's next step. gameQuit() then lets
            // the script judge what it had left, and no further frame runs. Otherwise
            // beforeFrame() works through the commands that are due and returns false when no more
            // frames are wanted, be it through success or failure.
            while (true) {
                if (engine.quitRequested()) {
                    script.gameQuit();
                    break;
                }
                if (!script.beforeFrame()) break;
                engine.frame();
            }
            // When the loop ends without a failure or a quit, the script must have got to its end;
            // anything else would be a run that stopped for no stated reason.
            if (!script.failed() && !engine.quitRequested()) {
                EXPECT_TRUE(script.finished());
            }
            return script.failure();
        } catch (const ScriptError& e) {
            return e.what();
        }
    }

    // Adds a new probe with each call, so two calls on one object give it Probe#0 and Probe#1.
    ScriptProbe& probeOn(GameObject& o) { return o.add<ScriptProbe>(); }
    std::uint64_t frames() const { return engine.time().frameCount; }

    // Declared before the engine, which is built with it. Members are destroyed in reverse order,
    // so the log is still there while the engine goes down.
    Log log;
    Engine engine{log};
};

// ---- parsing ---------------------------------------------------------------------------------

TEST_F(PlayScriptTest, WrongLinesNameFileLineAndWhatIsWrong) {
    // The message needs to be found somewhere in the error; the file and line in front of it are
    // checked apart.
    struct Case {
        const char* line;
        const char* message;
    };
    // The cases go from wrong numbers through wrong word counts to wrong names of objects and
    // fields. All of them must be caught by parsing alone, without an engine, so a mistake at the
    // end of a long script shows before the first frame.
    const Case cases[] = {
        {"bogus 3", "unknown command \"bogus\""},
        {"frames", "expected frames N, found \"frames\""},
        {"frames -1", "expected a whole number of frames (0 or more), found \"-1\""},
        {"frames 2.5", "whole number of frames"},
        {"wait soon", "expected seconds (0 or more), found \"soon\""},
        {"wait -1", "expected seconds (0 or more)"},
        {"until scene A within x", "expected seconds after within"},
        {"until scene", "expected scene NAME"},
        {"key tap Foo", "unknown key \"Foo\""},
        {"key press A", "expected key down|up|tap KEY"},
        {"pointer 10", "expected pointer X Y, pointer down or pointer up"},
        {"pointer left 10", "expected a pixel x, found \"left\""},
        {"tilt 0 1", "expected tilt X Y Z"},
        {"call Player Bump", "expected BEHAVIOUR.OPERATION, found \"Bump\""},
        {"place Player 1 2", "expected place OBJECT X Y Z [HEADING]"},
        {"setting int Coins many", "expected a whole number for an int setting, found \"many\""},
        {"setting int Coins 99999999999", "whole number for an int setting"},
        {"setting float Coins 1", "expected setting int KEY N or setting string KEY TEXT"},
        {"expect", "expected a condition"},
        {"expect weather sunny", "unknown condition \"weather\""},
        {"expect active Player maybe", "expected true or false, found \"maybe\""},
        {"expect field Player Probe.count =< 3", "expected a comparison (== != < <= > >=), found \"=<\""},
        {"expect field Player count == 3", "expected BEHAVIOUR.FIELD or BEHAVIOUR.FIELD[INDEX]"},
        {"expect field Player Probe.others[x] == 3", "BEHAVIOUR.FIELD[INDEX]"},
        {"expect active Player=>Probe true", "expected OBJECT"},
        {"expect active tag: true", "expected OBJECT"},
        {"expect shared total == 1", "expected CLASS.FIELD"},
        {"expect setting int Coins == lots", "whole number for an int setting"},
        {"expect position Player 1 2 3 -1", "TOLERANCE of 0 or more"},
        {"expect text Label \"open", "a quoted word is not closed"},
        {"expect text Label \"a\"b", "a quoted word must end at a space"},
        {"expect text Label a\"b\"", "a quote inside a word"},
        {"\"frames\" 1", "a command name cannot be quoted"},
        {"dt 0", "expected seconds above 0, or real, found \"0\""},
        {"dt fast", "expected seconds above 0, or real, found \"fast\""},
        {"network maybe", "expected network online or network offline"},
        {"print", "expected print position OBJECT"},
        {"print colour Player", "expected print position OBJECT"},
        {"print field Player count", "expected BEHAVIOUR.FIELD"},
        {"expect not", "expected not CONDITION"},
        {"expect not weather sunny", "unknown condition \"weather\""},
        {"expect logged hello == many", "expected a whole number of lines (0 or more), found \"many\""},
        {"expect logged hello 3", "expected logged TEXT OP N"},
        {"expect rotation Player 1 2", "expected rotation OBJECT X Y Z [TOLERANCE]"},
        {"expect rotation Player 1 2 3 -1", "TOLERANCE of 0 or more"},
        {"expect listener == loud", "expected a volume, found \"loud\""},
        {"expect active with: true", "expected OBJECT"},
        {"expect active with:Probe#x true", "expected OBJECT"},
        {"expect enabled Player Probe#-1 true", "expected BEHAVIOUR or BEHAVIOUR#N, found \"Probe#-1\""},
        {"call Player Probe#.Bump", "expected BEHAVIOUR.OPERATION"},
        // Numbers that go into floats must fit one: converting 1e39 would be undefined.
        {"place Player 1e39 0 0", "expected x, found \"1e39\", too large"},
        {"tilt 0 0 -4e38", "expected z, found \"-4e38\", too large"},
        {"expect position Player 0 1e300 0", "expected a coordinate, found \"1e300\", too large"},
        {"axis Horizontal 1e309", "expected an axis value, found \"1e309\""},
    };
    for (const Case& c : cases) {
        // Comments and blank lines count: the bad line is line 3.
        const std::string text = "# a script\n\n" + std::string(c.line) + "\nframes 1\n";
        try {
            parsePlayScript(text, "dir/t.play");
            // ADD_FAILURE notes the case and goes on, so one accepted line does not hide the ones
            // after it.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("dir/t.play:3: ", 0), 0u) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << c.line << "\n  gave: " << m;
        }
    }
}

TEST_F(PlayScriptTest, AHugeLineIsQuotedInPartInItsMessage) {
    const std::string huge(100000, 'x');
    // Three ways to a very long message: a quote that is not closed, a bad number and a word too
    // many. Each of them quotes the text it found.
    for (const std::string& line : {"click \"" + huge, "frames " + huge, "expect scene " + huge + " " + huge}) {
        try {
            parsePlayScript(line, "t.play");
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            const std::string m = e.what();
            EXPECT_LT(m.size(), 300u) << m.substr(0, 300);
            // The quoted part is cut, closed with a quote and followed by dots, so the reader can
            // see that more was there.
            EXPECT_NE(m.find("xxx\"..."), std::string::npos) << m.substr(0, 300);
        }
    }
}

TEST_F(PlayScriptTest, WordsQuotesAndCommentsSplitAsWritten) {
    // One line for each peculiarity: a Windows line end and a comment, a tab in front with a #
    // inside quotes, an empty quoted word, and names with spaces in them. None of these may shift
    // the words or the line numbers of the lines after it.
    const auto commands = parsePlayScript("click \"Main Menu/Play Button\"   # start\r\n"
                                          "\t expect text Label \"say \\\"hi\\\" #1\"\n"
                                          "until text Label \"\" within 2.5 # an empty label\n"
                                          "until text Label within\n"
                                          "until field \"Main Camera=>Probe.others[2]\" Probe.label == \"a b\"\n"
                                          "setting string Name \"Ann Lee\"\n"
                                          "call Player Probe.SetLabel 007\n"
                                          "place Player 1 -2 3.5 90\n"
                                          "expect text Label \"two\\nlines \\\\n\"\n",
                                          "t.play");
    ASSERT_EQ(commands.size(), 9u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Click);
    EXPECT_EQ(commands[0].object, "Main Menu/Play Button");
    // Lines are counted from 1.
    EXPECT_EQ(commands[0].line, 1);
    EXPECT_EQ(commands[1].condition.text, "say \"hi\" #1");
    EXPECT_EQ(commands[2].condition.text, "");
    // The number after "within" is taken as the time limit, and the empty label before it still
    // counts as a word.
    EXPECT_DOUBLE_EQ(commands[2].seconds, 2.5);
    // "within" without a number is the label's text, and the default of 60 s holds.
    EXPECT_EQ(commands[3].condition.text, "within");
    EXPECT_DOUBLE_EQ(commands[3].seconds, 60);
    EXPECT_EQ(commands[4].condition.object, "Main Camera=>Probe.others[2]");
    EXPECT_EQ(commands[4].condition.value, "a b");
    EXPECT_EQ(commands[5].arg, "Ann Lee");
    EXPECT_EQ(commands[6].name, "Probe");
    EXPECT_EQ(commands[6].member, "SetLabel");
    // Kept as text with its zeros. Whether it is a number depends on the operation called, which
    // parsing does not know.
    EXPECT_EQ(commands[6].arg, "007");
    EXPECT_EQ(commands[7].vec, Vec3(1, -2, 3.5f));
    EXPECT_EQ(commands[7].heading, 90.0f);
    EXPECT_EQ(commands[7].line, 8);
    // \n is a line break, \\ a backslash; shown again as written.
    EXPECT_EQ(commands[8].condition.text, "two\nlines \\n");
    // `written` is the line's own text with its escapes, so a message can show a command on a
    // single line even if its value holds a line break.
    EXPECT_EQ(commands[8].written, "expect text Label \"two\\nlines \\\\n\"");
}

// ---- timing ------------------------------------------------------------------------------------

TEST_F(PlayScriptTest, CommandsTakeEffectAtTheStartOfTheNextFrameInTheirOrder) {
    GameObject& player = engine.createObject("Player");
    ScriptProbe& p = probeOn(player);
    // The two calls wait for frame 3. The first expectation runs before that frame and still finds
    // 0; after it the count is 5 + 1 = 6.
    EXPECT_EQ(run("frames 2\n"
                  "call Player Probe.Add 5\n"
                  "call Player Probe.Bump\n"
                  "expect field Player Probe.count == 0\n" // not yet: nothing ran since
                  "frames 1\n"
                  "expect field Player Probe.count == 6\n"),
              "");
    // Both in frame 3, in order, before that frame's per-frame handlers.
    EXPECT_EQ(p.journal, (std::vector<std::string>{"3 add 5", "3 bump after 2 updates"}));
    // 2 + 1 frames: neither the calls nor the expectations cost a frame of their own.
    EXPECT_EQ(frames(), 3u);
}

TEST_F(PlayScriptTest, ATapGoesDownInTheNextFrameAndUpInTheOneAfter) {
    GameObject& player = engine.createObject("Player");
    ScriptProbe& p = probeOn(player);
    // Frame 1 runs first, so the tap goes down in 2 and up in 3. The three frames end with 4,
    // which puts the separate down and up into 5 and 6.
    EXPECT_EQ(run("frames 1\nkey tap Space\nframes 3\nkey down Space\nframes 1\nkey up Space\nframes 1\n"), "");
    EXPECT_EQ(p.journal, (std::vector<std::string>{"2 Space down", "3 Space up", "5 Space down", "6 Space up"}));
}

TEST_F(PlayScriptTest, AScriptThatEndsWithCommandsPendingRunsTheFramesForThem) {
    GameObject& player = engine.createObject("Player");
    ScriptProbe& p = probeOn(player);
    // The setting waits for a frame when the script is already at its end, so one more frame runs
    // to carry it out.
    EXPECT_EQ(run("setting int Coins 3\n"), "");
    EXPECT_EQ(frames(), 1u);
    EXPECT_EQ(engine.settings().getInt("Coins"), 3);
    EXPECT_EQ(run("key tap Space\n"), "");
    // One frame from before and two for the tap, whose release must not be lost either.
    EXPECT_EQ(frames(), 3u);
    EXPECT_EQ(p.journal, (std::vector<std::string>{"2 Space down", "3 Space up"}));
    // A check leaves nothing waiting, so no frame is added. With no scene loaded the name is
    // empty.
    EXPECT_EQ(run("expect scene \"\"\n"), "");
    EXPECT_EQ(frames(), 3u);
}

TEST_F(PlayScriptTest, WaitCountsUnscaledTimeEvenAtTimeScaleZero) {
    // With game time standing still, a wait that counted scaled time would not end.
    engine.setTimeScale(0);
    EXPECT_EQ(run("wait 0.5\n"), "");
    // Half a second at 1/60 s a frame.
    EXPECT_EQ(frames(), 30u);
    // Waits of zero are over at once and cost no frame.
    EXPECT_EQ(run("wait 0\nframes 0\n"), "");
    EXPECT_EQ(frames(), 30u);
    EXPECT_EQ(run("wait 1\n"), "");
    EXPECT_EQ(frames(), 90u);
}

TEST_F(PlayScriptTest, UntilRunsFramesUntilItHoldsOrItsTimeIsUp) {
    GameObject& player = engine.createObject("Player");
    probeOn(player);
    // The probe is updated once in each frame, so its count follows the frame count and the loop
    // stops right at 10.
    EXPECT_EQ(run("until field Player Probe.updates >= 10\n"), "");
    EXPECT_EQ(frames(), 10u);
    // Already true: no frame runs.
    EXPECT_EQ(run("until field Player Probe.updates == 10 within 5\n"), "");
    EXPECT_EQ(frames(), 10u);
    // The count goes from 10 to 11 with the first command, and one second adds 60 frames: 71. The
    // message repeats the condition with its limit and gives the last value found.
    EXPECT_EQ(run("frames 1\nuntil field Player Probe.updates >= 1000 within 1\n"),
              "t.play:2: expected field Player Probe.updates >= 1000 within 1 s, found 71");
    EXPECT_EQ(frames(), 71u);
    // An object that appears later is waited for, not an error.
    EXPECT_EQ(run("call Player Probe.Bump\nuntil active Later true within 0.1\n"),
              "t.play:2: expected active Later true within 0.1 s, found no object \"Later\"");
    // A mistake in the script fails at once.
    EXPECT_EQ(run("until field Player Probe.nothing == 1\n"), "t.play:1: Probe has no field \"nothing\"");
    // 71 and the 6 frames of the 0.1 s wait. The misspelt field added none, because waiting could
    // not make it right.
    EXPECT_EQ(frames(), 77u);
}

// ---- conditions ----------------------------------------------------------------------------

class PlayScriptConditionTest : public PlayScriptTest {
protected:
    // Builds one state on which the conditions below are tested. They are single expectations,
    // which run no frame and change nothing, so the cases do not depend on their order.
    PlayScriptConditionTest() {
        GameObject& root = engine.createObject("Root");
        GameObject& panel = engine.createObject("Panel", &root);
        // Just the panel is switched off. Its label stays active by itself and is hidden through
        // its parent, which is what the conditions have to report.
        panel.setActive(false);
        GameObject& label = engine.createObject("Label", &panel);
        label.add<UiText>().text = "Hello";
        GameObject& hidden = engine.createObject("Hidden");
        hidden.tag = "Secret";
        hidden.setActive(false);
        // Two objects of the same name with opposite states, so a test can tell which one a plain
        // name finds. The tag on the second is the way to reach it.
        engine.createObject("Twin").setActive(false);
        engine.createObject("Twin").tag = "Second";

        GameObject& player = engine.createObject("Player");
        player.tag = "Player";
        player.setPosition({1, 2, 3});
        ScriptProbe& p = probeOn(player);
        p.count = 3;
        // 0.1 has no exact float value. The cases below nevertheless expect it to equal 0.1 and
        // not to be less than it.
        p.speed = 0.1f;
        p.label = "a b";
        p.on = true;
        // A reference and an array of two give the => paths something to follow, partly to objects
        // that are inactive.
        p.target.reset(&panel);
        p.others = {Ref<GameObject>(&root), Ref<GameObject>(&label)};
        // A second probe on the same object, different in count and disabled, so Probe#1 cannot be
        // mistaken for the first.
        ScriptProbe& second = probeOn(player);
        second.count = 9;
        second.setEnabled(false);
        player.setRotation(fromEuler({0, 90, 0}));
        // Half a turn can be written with other angles, for which the rotation test needs a
        // target.
        engine.createObject("Turned").setRotation(fromEuler({0, 180, 0}));

        // Its probe has an empty target, for the null comparison and for a path that leads
        // nowhere.
        GameObject& off = engine.createObject("Off");
        probeOn(off).setEnabled(false);

        engine.settings().setInt("Coins", 5);
        engine.settings().setString("Name", "Ann Lee");
        engine.setTimeScale(0.5f);
        log.write("hello world");
    }
};

TEST_F(PlayScriptConditionTest, EachConditionHoldsOrSaysWhatItFound) {
    struct Case {
        const char* condition;
        const char* found; // nullptr: it holds
    };
    // Some pairs differ just in the tolerance: 3.5 is 0.5 away from the player's z of 3 and fails
    // as it stands, but holds with 0.6 allowed. A time scale of 0.50005 still equals 0.5, and by
    // the same rule 0.5 is not greater than 0.5. An object that is missing makes a condition
    // false, so `not` in front of it holds.
    const Case cases[] = {
        {"active Root true", nullptr},
        {"active Root/Panel false", nullptr},
        {"active Root/Panel/Label false", nullptr}, // its parent is inactive
        {"active Root/Panel/Label true", "found false"},
        {"active Nobody true", "found no object \"Nobody\""},
        {"active Twin false", nullptr}, // the first in scene order, inactive
        {"active tag:Second true", nullptr},
        {"active tag:Secret false", nullptr}, // tags see inactive objects too
        {"active tag:Nobody true", "found no object tagged \"Nobody\""},
        {"enabled Off Probe false", nullptr},
        {"enabled Player Probe false", "found true"},
        {"enabled Root Probe true", "found \"Root\" without Probe"},
        {"text Root/Panel/Label Hello", nullptr},
        {"text Root/Panel/Label \"Hello!\"", "found \"Hello\""},
        {"text Player Hello", "found \"Player\" without a text label"},
        {"setting int Coins == 5", nullptr},
        {"setting int Coins >= 5", nullptr},
        {"setting int Coins < 5", "found 5"},
        {"setting int Missing == 0", nullptr},
        {"setting string Name \"Ann Lee\"", nullptr},
        {"setting string Name Ann", "found \"Ann Lee\""},
        {"timescale == 0.5", nullptr},
        {"timescale == 0.50005", nullptr},
        {"timescale > 0.5", "found 0.5"},
        {"timescale != 0.5", "found 0.5"},
        {"field Player Probe.count == 3", nullptr},
        {"field Player Probe.count != 4", nullptr},
        {"field Player Probe.count > 3", "found 3"},
        {"field Player Probe.count <= 3", nullptr},
        {"field Player Probe.speed == 0.1", nullptr},
        {"field Player Probe.speed < 0.1", "found 0.1"},
        {"field Player Probe.speed >= 0.1", nullptr},
        {"field Player Probe.label == \"a b\"", nullptr},
        {"field Player Probe.label != \"a b\"", "found \"a b\""},
        {"field Player Probe.on == true", nullptr},
        {"field Player Probe.on == false", "found true"},
        {"field Player Probe.target == Panel", nullptr},
        {"field Player Probe.target == Root/Panel", nullptr},
        {"field Player Probe.target == null", "found \"Root/Panel\""},
        {"field Off Probe.target == null", nullptr},
        {"field Player Probe.others == 2", nullptr}, // an array reads as its length
        {"field Player Probe.others[1] == Label", nullptr},
        {"field Player Probe.others[5] == null", nullptr},
        {"field Root/Panel/Label UiText.text == Hello", nullptr},
        {"field Root/Panel/Label UiText.text == Bye", "found \"Hello\""},
        {"shared Probe.total == 7", nullptr},
        {"shared Probe.total > 7", "found 7"},
        {"position Player 1 2 3", nullptr},
        {"position Player 1 2 3.5", "found (1, 2, 3), 0.5 away"},
        {"position Player 1 2 3.5 0.6", nullptr},
        {"log \"lo wo\"", nullptr},
        {"log \"good bye\"", "found no such line among"},
        // Through reference fields, also of objects that are inactive.
        {"active Player=>Probe.target false", nullptr},
        {"text Player=>Probe.others[1] Hello", nullptr},
        {"text tag:Player=>Probe.target=>Probe.target Hello", "found \"Root/Panel\" without Probe"},
        {"active Off=>Probe.target true", "found \"Off\"=>Probe.target empty"},
        {"active Player=>Probe.others[2] true", "found \"Player\"=>Probe.others[2] out of range"},
        // The first object with a behaviour, and the N-th behaviour of a type on one object.
        {"field with:Probe Probe.count == 3", nullptr},
        {"field with:Probe=>Probe.others[1] UiText.text == Hello", nullptr},
        {"field Player Probe#1.count == 9", nullptr},
        {"enabled Player Probe#1 false", nullptr},
        {"field Player Probe#0.count == 3", nullptr},
        {"field with:Probe#1 Probe#1.count == 9", nullptr},
        {"active with:Probe#2 true", "found no object with Probe#2"},
        {"active with:UiText true", "found false"}, // the label, under an inactive panel
        {"field Player Probe#2.count == 1", "found \"Player\" without Probe#2"},
        {"rotation Player 0 90 0", nullptr},
        {"rotation Player 0 -270 360", nullptr},
        {"rotation Player 0.4 90.4 0 0.5", nullptr},
        {"rotation Player 0 91 0", "found ("},
        {"rotation Turned 180 0 180", nullptr}, // the same rotation, other angles
        {"rotation Nobody 0 0 0", "found no object \"Nobody\""},
        {"logged \"hello w\" == 1", nullptr},
        {"logged hello > 1", "found 1"},
        {"logged \"never said\" == 0", nullptr},
        {"not active Root false", nullptr},
        {"not active Root true", "found true"},
        {"not active Nobody true", nullptr},
        {"not not active Root true", nullptr},
        {"not setting int Coins == 5", "found 5"},
    };
    for (const Case& c : cases) {
        const std::string failure = run("expect " + std::string(c.condition) + "\n");
        if (!c.found) {
            EXPECT_EQ(failure, "") << c.condition;
        } else {
            // Compared from the start but not to the end, because some findings go on, such as the
            // log's, which lists the lines there are.
            EXPECT_EQ(failure.rfind("t.play:1: expected " + std::string(c.condition) + ", " + c.found, 0), 0u)
                << c.condition << "\n  gave: " << failure;
        }
    }
}

TEST_F(PlayScriptConditionTest, ConditionsThatCannotBeTrueAreScriptMistakes) {
    struct Case {
        const char* condition;
        const char* message;
    };
    // Here a name or a type is wrong, so no state of the game could make the condition true. These
    // messages have no "expected ..., found ..." form. The last case matters most: `not` must not
    // turn a misspelt field into a success.
    const Case cases[] = {
        {"enabled Player Nope true", "t.play:1: no component type is named \"Nope\""},
        {"field Player Probe.nope == 1", "t.play:1: Probe has no field \"nope\""},
        {"field Player Probe.label > 3", "t.play:1: Probe.label is text; > \"3\" cannot compare with it"},
        {"field Player Probe.on == 1", "t.play:1: Probe.on is true or false; == \"1\" cannot compare with it"},
        {"field Player Probe.count == many", "t.play:1: Probe.count is a number; == \"many\" cannot compare with it"},
        {"field Player Probe.target < 1", "t.play:1: Probe.target is a reference; < \"1\" cannot compare with it"},
        {"shared Probe.nope == 1", "t.play:1: no shared field is named \"Probe.nope\""},
        {"active Player=>Probe.count true", "t.play:1: Probe.count is not a reference to an object"},
        {"active Player=>Probe.nope true", "t.play:1: Probe has no field \"nope\""},
        {"active with:Nope true", "t.play:1: no component type is named \"Nope\""},
        {"not field Player Probe.nope == 1", "t.play:1: Probe has no field \"nope\""},
    };
    for (const Case& c : cases) EXPECT_EQ(run("expect " + std::string(c.condition) + "\n"), c.message);
}

TEST_F(PlayScriptTest, PlayedSeesEachStartedClipOnceInOrder) {
    for (const char* name : {"horn", "crash"}) {
        engine.resources().addClip({name, 0.5f, {}});
        SoundSource& s = engine.createObject(name).add<SoundSource>();
        // The clips are to start when the script calls for them and not by themselves.
        s.playOnAwake = false;
        s.clip = engine.resources().clip(name);
    }
    // Nothing has started yet, so the list of clips is empty.
    EXPECT_EQ(run("expect played horn\n"), "t.play:1: expected played horn, found no clip started since the last played check");
    EXPECT_EQ(run("call horn SoundSource.Play\n"
                  "call crash SoundSource.Play\n"
                  "frames 1\n"
                  "expect played horn\n"
                  "expect played crash\n"
                  "call horn SoundSource.Play\n"
                  "call crash SoundSource.Play\n"
                  "frames 1\n"
                  "expect played crash\n" // moves past the second horn
                  "expect played horn\n"),
              "t.play:10: expected played horn, found no clip started since the last played check");
    // A new script sees the whole run.
    EXPECT_EQ(run("until played boom within 0.1\n"),
              "t.play:1: expected played boom within 0.1 s, found only \"horn\", \"crash\", \"horn\", \"crash\"");
}

TEST_F(PlayScriptTest, NotPlayedHoldsUntilTheClipStarts) {
    engine.resources().addClip({"click", 0.5f, {}});
    SoundSource& s = engine.createObject("Speaker").add<SoundSource>();
    s.playOnAwake = false;
    s.clip = engine.resources().clip("click");
    // The first check holds because nothing has started; after the frame the click is there and
    // the same words fail. As there is no differing value to show, the message says just that the
    // condition holds.
    EXPECT_EQ(run("expect not played click\ncall Speaker SoundSource.Play\nframes 1\nexpect not played click\n"),
              "t.play:4: expected not played click, found that it holds");
}

TEST_F(PlayScriptTest, ListenerComparesTheGlobalVolume) {
    engine.system<SoundSystem>()->listenerVolume = 0.25f;
    EXPECT_EQ(run("expect listener == 0.25\nexpect listener < 1\n"), "");
    EXPECT_EQ(run("expect listener >= 0.5\n"), "t.play:1: expected listener >= 0.5, found 0.25");
}

TEST_F(PlayScriptTest, PrintWritesCurrentValuesWithTheirLine) {
    engine.system<SoundSystem>()->listenerVolume = 0.5f;
    GameObject& player = engine.createObject("Player");
    player.setPosition({1, 2.5f, -3});
    player.setRotation(fromEuler({0, 90, 0}));
    ScriptProbe& p = probeOn(player);
    // Quotes in a printed text come out escaped, so the output can be copied into a script as one
    // word.
    p.label = "a \"b\"";
    p.target.reset(&player);
    engine.createObject("Label").add<UiText>().text = "Hi\nthere";
    engine.settings().setInt("Coins", 5);
    engine.settings().setString("Name", "Bo");
    // Declared before the script that writes to it, so it is still there when the script goes.
    std::ostringstream out;
    // Built by hand and not through run(), as the output has to be redirected between parsing and
    // the first step.
    PlayScript script(engine, "t.play",
                      parsePlayScript("print position Player\nprint rotation Player\nprint field Player Probe.label\n"
                                      "print field Player Probe.target\nprint field Player Probe.count\n"
                                      "print shared Probe.total\nprint setting Coins\nprint setting Name\n"
                                      "print setting Gone\nprint text Label\nprint timescale\nprint listener\n"
                                      "print scene\nprint position Ghost\nprint field Player Probe.nope\n",
                                      "t.play"));
    script.setOutput(out);
    // A single call does it all, since printing needs no frame. It returns false because the last
    // line fails.
    EXPECT_FALSE(script.beforeFrame());
    // What is absent from the game, an object or a setting, is printed as a finding and the script
    // goes on. A field that the type does not have is a mistake and ends it.
    EXPECT_EQ(out.str(), "t.play:1: 1 2.5 -3\n"
                         "t.play:2: 0 90 0\n"
                         "t.play:3: \"a \\\"b\\\"\"\n"
                         "t.play:4: \"Player\"\n"
                         "t.play:5: 0\n"
                         "t.play:6: 7\n"
                         "t.play:7: 5\n"
                         "t.play:8: \"Bo\"\n"
                         "t.play:9: not stored\n"
                         "t.play:10: \"Hi\\nthere\"\n"
                         "t.play:11: 1\n"
                         "t.play:12: 0.5\n"
                         "t.play:13: \"\"\n"
                         "t.play:14: no object \"Ghost\"\n");
    EXPECT_EQ(script.failure(), "t.play:15: Probe has no field \"nope\"");
}

TEST_F(PlayScriptTest, DtFixesTheFrameTimeUntilDtReal) {
    // One second in steps of 0.25 s takes 4 frames instead of 60.
    EXPECT_EQ(run("dt 0.25\nwait 1\n"), "");
    EXPECT_EQ(frames(), 4u);
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime, 1.0);
    // Like any frame time, at most 1/3 s.
    EXPECT_EQ(run("dt 2\nframes 1\n"), "");
    EXPECT_NEAR(engine.time().unscaledDeltaTime, 1.0 / 3.0, 1e-6);
    EXPECT_EQ(run("dt real\nframes 1\n"), "");
    // No fixed time is left in the engine, which goes back to its own step of 1/60 s.
    EXPECT_FALSE(engine.frameTime());
    EXPECT_NEAR(engine.time().unscaledDeltaTime, 1.0 / 60.0, 1e-6);
}

TEST_F(PlayScriptTest, NetworkPinsReachabilityFromTheNextFrame) {
    // The probe reports a connection, so being offline can come just from the script.
    engine.network().setProbe([] { return true; });
    PlayScript script(engine, "t.play", parsePlayScript("network offline\n", "t.play"));
    // True asks for a frame, which the waiting command needs. Until that frame has run the network
    // still reads as reachable.
    EXPECT_TRUE(script.beforeFrame());
    EXPECT_TRUE(engine.network().reachable());
    engine.frame();
    EXPECT_FALSE(engine.network().reachable());
    EXPECT_EQ(run("network online\n"), "");
    EXPECT_TRUE(engine.network().reachable());
}

// ---- acting on the game --------------------------------------------------------------------

TEST_F(PlayScriptTest, ClickPressesAndReleasesTheButtonOrSaysWhyItCannot) {
    GameObject& player = engine.createObject("Player");
    ScriptProbe& p = probeOn(player);
    GameObject& menu = engine.createObject("Menu");
    GameObject& play = engine.createObject("Play", &menu);
    UiButton& button = play.add<UiButton>();
    // Two handlers on two events: the press sets a label and the click adds to the count, so the
    // journal shows that both come and in which order.
    button.onClick.push_back({Ref<GameObject>(&player), "Probe", "Bump", {}});
    button.onPress.push_back({Ref<GameObject>(&player), "Probe", "SetLabel", std::string("down")});
    engine.createObject("Plain");

    // A click is a press and a release within the same frame, before that frame's handlers.
    EXPECT_EQ(run("click Menu/Play\nframes 1\nexpect field Player Probe.count == 1\n"), "");
    EXPECT_EQ(p.journal, (std::vector<std::string>{"1 label down", "1 bump after 0 updates"}));

    // Holding the button for two frames leaves the count at the 1 of the earlier click. The
    // release completes the click and makes it 2.
    EXPECT_EQ(run("press Menu/Play\nframes 2\nexpect field Player Probe.count == 1\nrelease Menu/Play\nframes 1\n"
                  "expect field Player Probe.count == 2\n"),
              "");

    // The failure names the click's line, although it shows in a later frame.
    EXPECT_EQ(run("frames 1\nclick Plain\nframes 5\n"),
              "t.play:2: click Plain: expected a button that can be clicked, found \"Plain\" without a button");
    EXPECT_EQ(run("click Nope\n"), "t.play:1: click Nope: expected a button that can be clicked, found no object \"Nope\"");
    // From here on the button is given one obstacle at a time, and each is taken away before the
    // next, so every message has a single cause.
    button.interactable = false;
    EXPECT_EQ(run("click Menu/Play\n"),
              "t.play:1: click Menu/Play: expected a button that can be clicked, found \"Menu/Play\" not interactable");
    button.interactable = true;
    menu.setActive(false);
    EXPECT_EQ(run("press Menu/Play\n"),
              "t.play:1: press Menu/Play: expected a button that can be clicked, found \"Menu/Play\" hidden (inactive)");
    menu.setActive(true);
    button.setEnabled(false);
    EXPECT_EQ(run("click Menu/Play\n"), "t.play:1: click Menu/Play: expected a button that can be clicked, found "
                                        "\"Menu/Play\" with its button disabled");
    // Still the two clicks that worked; the refused ones did not reach the handler.
    EXPECT_EQ(p.count, 2);
}

TEST_F(PlayScriptTest, CallPassesItsArgumentAsWritten) {
    GameObject& player = engine.createObject("Player");
    ScriptProbe& p = probeOn(player);
    // 4 from Add and 1 from Bump make 5. The last call finds the player by the tag of an object
    // that was not given one. No "frames" is needed, as the end of the script runs the frame for
    // the waiting calls.
    EXPECT_EQ(run("call Player Probe.Add 4\ncall Player Probe.SetLabel 007\ncall Player Probe.SetLabel \"two words\"\n"
                  "call tag:Untagged Probe.Bump\n"),
              "");
    EXPECT_EQ(p.count, 5);
    EXPECT_EQ(p.journal, (std::vector<std::string>{"1 add 4", "1 label 007", "1 label two words", "1 bump after 0 updates"}));
    // An operation that takes an object reads its argument as an OBJECT.
    engine.createObject("Target");
    p.journal.clear();
    EXPECT_EQ(run("call Player Probe.Aim Target\ncall Player Probe.Aim tag:Untagged\n"), "");
    ASSERT_EQ(p.journal.size(), 2u);
    // The frame number is cut off, as this part is about which object arrived.
    EXPECT_EQ(p.journal[0].substr(p.journal[0].find(' ') + 1), "aim Target");
    EXPECT_EQ(p.journal[1].substr(p.journal[1].find(' ') + 1), "aim Player");

    struct Case {
        const char* line;
        const char* message;
    };
    // Most messages repeat the command and then say what was wrong with it. An unknown type name
    // is reported without that, as the script mistakes of the conditions are.
    const Case cases[] = {
        {"call Player Probe.Jump", "t.play:1: call Player Probe.Jump: Probe has no operation \"Jump\""},
        {"call Player Probe.Bump 3", "t.play:1: call Player Probe.Bump 3: Probe.Bump takes no argument"},
        {"call Player Camera.Bump", "t.play:1: call Player Camera.Bump: expected a Camera, found \"Player\" without Camera"},
        {"call Player Nope.Bump", "t.play:1: no component type is named \"Nope\""},
        {"call Ghost Probe.Bump", "t.play:1: call Ghost Probe.Bump: expected an object, found no object \"Ghost\""},
        {"call Player Probe.Aim Ghost",
         "t.play:1: call Player Probe.Aim Ghost: expected an object as the argument, found no object \"Ghost\""},
    };
    for (const Case& c : cases) EXPECT_EQ(run(std::string(c.line) + "\n"), c.message);
}

TEST_F(PlayScriptTest, InputPlaceLoadAndSettingsReachTheGameInTheNextFrame) {
    GameObject& player = engine.createObject("Player");
    ScriptProbe& p = probeOn(player);
    p.watchInput = true;
    // The checks before "frames 1" still see the old position and no stored name; the same checks
    // after it see the new ones.
    EXPECT_EQ(run("pointer 120 45\npointer down\naxis Horizontal -0.5\ntilt 0.25 -1 0\n"
                  "place Player 4 5 6 90\nsetting string Name Bo\n"
                  "expect position Player 0 0 0\nexpect setting string Name \"\"\n"
                  "frames 1\n"
                  "expect position Player 4 5 6\nexpect setting string Name Bo\n"),
              "");
    EXPECT_EQ(p.journal, (std::vector<std::string>{"1 pointer down", "1 pointer 120,45 axis -0.500000 tilt 0.250000"}));
    EXPECT_NEAR(player.forward().x, 1.0f, 1e-5f); // heading 90: facing +x
    EXPECT_NEAR(player.forward().z, 0.0f, 1e-5f);
}

TEST_F(PlayScriptTest, LoadTakesANameOrABuildIndex) {
    const std::filesystem::path dir = std::filesystem::path(STILTCAR_TEST_DATA) / "scenes";
    engine.setAssetRoot(dir);
    engine.setBuildList({{"First", dir / "First.json"}, {"Second", dir / "Second.json"}});
    // Loaded directly, so the first expectation already finds a scene without a frame having run.
    engine.loadSceneNow(0);
    // The first load goes by name and the second by number; either is done by the end of the frame
    // that follows it.
    EXPECT_EQ(run("expect scene First\nload Second\nframes 1\nexpect scene Second\nload 0\nframes 1\nexpect scene First\n"),
              "");
    // A word that is not a number is looked up as a name, and a number is checked against the
    // list. With two scenes the last valid index is 1.
    EXPECT_EQ(run("load Third\n"), "t.play:1: load Third: expected a scene of the build list, found none named \"Third\"");
    EXPECT_EQ(run("load 2\n"), "t.play:1: load 2: expected a build index 0 to 1, found 2");
}

TEST_F(PlayScriptTest, AGameThatQuitsEarlyFailsOnlyWhenSomethingWasLeftToDo) {
    struct Case {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"call Player Probe.StopGame\nframes 10\nwait 2\n", ""},
        // Checks that need no further frame still run.
        {"call Player Probe.StopGame\nframes 1\nexpect log hello\n",
         "t.play:3: expected log hello, found no such line among"},
        {"call Player Probe.StopGame\nframes 2\nexpect scene \"\"\n",
         "t.play:3: expected to run \"expect scene \\\"\\\"\", found that the game quit first"},
        {"call Player Probe.StopGame\nuntil active Later true\n",
         "t.play:2: expected active Later true, found that the game quit first"},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so that no earlier quit request is seen and the frames
        // count from the start.
        Log quiet;
        quiet.setEcho(false);
        Engine e(quiet);
        installPlatform(e);
        registerProbe(e);
        e.createObject("Player").add<ScriptProbe>();
        const std::string failure = runOn(e, c.script);
        EXPECT_EQ(failure.substr(0, std::string(c.failure).size()), c.failure) << c.script;
        // No frame may run after the one in which the game quit, however many the script had asked
        // for.
        EXPECT_EQ(e.time().frameCount, 1u) << c.script;
    }
}

TEST_F(PlayScriptTest, ScreenshotNeedsSomethingThatDraws) {
    // run() passes an empty writer by default, which stands for a run that draws nothing.
    EXPECT_EQ(run("frames 1\nscreenshot shot.png\n"),
              "t.play:2: screenshot shot.png: a screenshot needs a window, and this run has none (run without --headless)");
    std::vector<std::string> asked;
    // The writer gives back an error text, or an empty one when the picture was written. The
    // second answer ends the script with that text and the line of its command.
    EXPECT_EQ(run("screenshot a.png\nscreenshot b.png\n", [&](const std::filesystem::path& f) {
                  asked.push_back(std::to_string(frames()) + " " + f.string());
                  return f == "b.png" ? std::string("disk full") : std::string();
              }),
              "t.play:2: screenshot b.png: disk full");
    // One frame came from the run before, so both pictures are asked for after frame 2: two in a
    // row do not cost a frame each.
    EXPECT_EQ(asked, (std::vector<std::string>{"2 a.png", "2 b.png"}));
}

TEST_F(PlayScriptTest, AFinishedScriptLeavesTheEngineRunningOnItsOwn) {
    GameObject& player = engine.createObject("Player");
    ScriptProbe& p = probeOn(player);
    {
        PlayScript script(engine, "t.play", parsePlayScript("call Player Probe.Bump\n", "t.play"));
    } // gone before its pending call ran
    // The engine must run without reaching for the script that is gone, and the probe stays at 0
    // because the call was not carried out.
    engine.frame();
    EXPECT_EQ(p.count, 0);
}

} // namespace
} // namespace sc
