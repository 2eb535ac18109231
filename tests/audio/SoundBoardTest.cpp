// The sound board's rapid-fire gate and random picks, and the message log's line keeping.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/Messenger.h"
#include "audio/SoundFX.h"
#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Engine.h"

namespace sc::test {
namespace {

class SoundBoardTest : public ::testing::Test {
protected:
    SoundBoardTest() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        registerGameTypes(engine.types());
        for (const char* c : {"fire", "a", "b", "c", "move", "end"}) engine.resources().addClip({c, 0.1f, {}});
        GameObject& o = engine.createObject("SoundFX");
        o.setActive(false);
        o.add<SoundSource>().playOnAwake = false;
        o.add<SoundSource>().playOnAwake = false;
        fx = &o.add<SoundFX>();
        fx->soldierFire = clip("fire");
        fx->move = clip("move");
        fx->end = clip("end");
        o.setActive(true);
        engine.frame();
    }
    ClipRef clip(const std::string& n) { return engine.resources().clip(n); }
    long played(const std::string& n) const {
        const auto& c = engine.system<SoundSystem>()->startedClips();
        return std::count(c.begin(), c.end(), n);
    }
    void runSeconds(double s) {
        const double until = engine.time().time + s;
        while (engine.time().time + 1e-9 < until) engine.frame();
    }

    Log log;
    Engine engine;
    SoundFX* fx = nullptr;
};

TEST_F(SoundBoardTest, WithoutTheTimerTheGateLetsThreeShotsThroughInTheWholeScene) {
    for (int i = 0; i < 10; ++i) fx->SoldierFire();
    runSeconds(3);
    for (int i = 0; i < 10; ++i) fx->SoldierFire();
    EXPECT_EQ(played("fire"), 3);
    EXPECT_FALSE(fx->soundsTimerb);
}

// Bursts of five shots at given game times with the gate timer running: the tick every 0.5 s
// inverts the gate, so a closed gate opens and an open one that was not used closes.
TEST_F(SoundBoardTest, TheGatePatternFollowsTheHalfSecondTicks) {
    struct Row {
        double at;     // game seconds after BattleMapSpecific
        long through;  // shots heard out of five
    };
    const std::vector<Row> rows = {
        {0.0, 3},  // open at start; the third shot closes it
        {0.6, 3},  // the tick at 0.5 opened it again
        {1.1, 3},  // ... and the one at 1.0
        {2.1, 0},  // 1.5 opened it, 2.0 found it unused and closed it
        {2.6, 3},  // 2.5 opened it
    };
    fx->BattleMapSpecific();
    double now = 0;
    long total = 0;
    for (const Row& r : rows) {
        runSeconds(r.at - now);
        now = r.at;
        const long before = played("fire");
        for (int i = 0; i < 5; ++i) fx->SoldierFire();
        total += r.through;
        EXPECT_EQ(played("fire") - before, r.through) << "burst at " << r.at << " s";
    }
    EXPECT_EQ(played("fire"), total);
}

TEST_F(SoundBoardTest, RandomPicksCoverTheWholeListEvenly) {
    fx->cannonFire = {clip("a"), clip("b")};
    for (int i = 0; i < 1000; ++i) fx->CannonFire();
    EXPECT_GT(played("a"), 420);
    EXPECT_GT(played("b"), 420);
    EXPECT_EQ(played("a") + played("b"), 1000);
}

TEST_F(SoundBoardTest, DeathPairsUseTheListsTheSceneGaveWhateverTheirLengths) {
    fx->die = {clip("a"), clip("b"), clip("c")};
    fx->vortex = {clip("end")}; // shorter than the two the board expects
    for (int i = 0; i < 30; ++i) fx->SoldierDie();
    EXPECT_EQ(played("a") + played("b") + played("c"), 30);
    EXPECT_EQ(played("end"), 30);
    fx->die.clear();
    fx->SoldierDie(); // nothing to pick from: nothing plays
    fx->CannonFire();
    EXPECT_EQ(played("end"), 30);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(SoundBoardTest, TheMessageLogKeepsAtMostTwelveLines) {
    GameObject& o = engine.createObject("Log");
    Messenger& m = o.add<Messenger>();
    engine.frame();
    struct Row {
        int messages;
        int lines;
        float displayTime;
        const char* first;
    };
    const std::vector<Row> rows = {{1, 1, 2, "m1"},   {10, 10, 20, "m1"}, {11, 11, 22, "m1"},
                                   {12, 11, 20, "m2"}, {13, 12, 22, "m2"}, {14, 12, 22, "m3"},
                                   {15, 12, 22, "m4"}};
    int sent = 0;
    for (const Row& r : rows) {
        while (sent < r.messages) m.DisplayMessage("m" + std::to_string(++sent));
        const std::string& t = m.userMessagesTxt;
        EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), r.lines) << r.messages << " messages";
        EXPECT_FLOAT_EQ(m.displayTime, r.displayTime) << r.messages << " messages";
        EXPECT_EQ(t.substr(0, t.find('\n')), r.first) << r.messages << " messages";
        EXPECT_EQ(t.substr(t.size() - 1 - std::to_string(sent).size() - 1), "m" + std::to_string(sent) + "\n");
    }
    EXPECT_EQ(played("move"), 15);
}

TEST_F(SoundBoardTest, AClearedLogStartsItsCountAfresh) {
    GameObject& o = engine.createObject("Log");
    Messenger& m = o.add<Messenger>();
    engine.frame();
    m.DisplayMessage("one");
    runSeconds(2.1);
    EXPECT_FALSE(m.displayMessage);
    EXPECT_EQ(played("end"), 1);
    runSeconds(1);
    // A later message gets its full 2 s, not a frame.
    m.DisplayMessage("two");
    runSeconds(1.9);
    EXPECT_TRUE(m.displayMessage);
    runSeconds(0.2);
    EXPECT_FALSE(m.displayMessage);
}

} // namespace
} // namespace sc::test
