/*
 * Pins down the engine's rules of time and order: when objects are created, started, updated and
 * destroyed, and how timed sequences, delayed calls, tags, messages, copies and scene loads fit
 * into a frame. Most of it is read from a journal of strings such as "a:update", which Probe
 * behaviours write through a static pointer that the fixture sets to its own vector. Tests either
 * compare the whole journal, when the exact order matters, or compare the positions of two
 * entries. Waits are checked on both sides of their end, so 0.5 s means not yet after 29 frames
 * and done after 30.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "tests/platform/core/EngineTestSupport.h"
#include "platform/app/PlatformTypes.h"

namespace sc::test {
namespace {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        registerProbe(engine.types());
        Probe::journal = &journal;
    }
    // The pointer is static and would outlive this fixture. The destructor body runs before the
    // members are destroyed, so no probe can reach the journal through it while the engine is torn
    // down.
    ~EngineTest() override { Probe::journal = nullptr; }

    // The label is set after add(), so on an active object the entries written during add() do not
    // carry it yet. Tests that need those entries labelled add the probe to an inactive object or
    // load it from a scene.
    Probe& probeOn(GameObject& o, const std::string& label) {
        auto& p = o.add<Probe>();
        p.label = label;
        return p;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    bool noted(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
    // Gives the position of the first matching entry, or the journal's size when there is none. In
    // EXPECT_LT(at(x), at(y)) a missing x therefore fails, while a missing y counts as later than
    // everything.
    long at(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) - journal.begin();
    }

    Log log;
    // Declared before the engine, so the vector is still alive while the engine and its probes are
    // destroyed.
    std::vector<std::string> journal;
    Engine engine;
    ScratchDir dir;
};

TEST_F(EngineTest, SceneLoadCreatesEveryObjectBeforeAnyStarts) {
    dir.write("scenes/one.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"}],
         "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]},
        {"name": "C", "components": [{"type": "Probe", "label": "c", "enabled": false}]}]})");
    engine.setAssetRoot(dir.path());
    engine.setBuildList({{"One", "scenes/one.json"}});
    engine.loadSceneNow(0);
    frames(1);

    // Objects come to life parent first, then children, then the next root object, each one
    // created and enabled before the next is touched. C's probe is disabled in the file, so it is
    // created but not enabled.
    const std::vector<std::string> head(journal.begin(), journal.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"a:created", "a:enabled", "b:created", "b:enabled", "c:created"}));
    EXPECT_LT(at("c:created"), at("a:started"));
    // The starts of all objects come before the first update of any, so an update may rely on what
    // another behaviour set up in its start.
    EXPECT_LT(at("b:started"), at("a:update"));
    EXPECT_FALSE(noted("c:enabled"));
    EXPECT_FALSE(noted("c:started")); // a disabled behaviour starts when first live
    // Enabling it later makes up for what was left out: enabled runs first, and its start follows
    // in the next frame.
    engine.find("C")->get<Probe>()->setEnabled(true);
    frames(1);
    EXPECT_LT(at("c:enabled"), at("c:started"));
}

TEST_F(EngineTest, ActivationRunsCreatedAtOnceAndStartBeforeTheNextUpdate) {
    GameObject& o = engine.createObject("O");
    o.setActive(false);
    probeOn(o, "p");
    // Adding a behaviour to an inactive object runs nothing, not even created. That waits for the
    // first activation.
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:created", "p:enabled"}));
    frames(1);
    EXPECT_LT(at("p:started"), at("p:update"));
    EXPECT_LT(at("p:update"), at("p:late"));
}

TEST_F(EngineTest, FrameOrderRunsPhysicsStepsThenUpdatesThenSequencesThenAfterFrame) {
    auto& p = probeOn(engine.createObject("O"), "p");
    p.startRoutine(p.afterSeconds(0));
    // Drops the entries made when the probe was added, so the comparison below covers one frame
    // only.
    journal.clear();
    // 0.05 s holds two whole steps of 0.02 s, and the remaining 0.01 s is too short for a third.
    // The sequence waits for zero seconds and so resumes within this same frame, after the updates
    // and before the late pass.
    engine.frame(0.05); // 2 fixed steps of 0.02
    EXPECT_EQ(journal, (std::vector<std::string>{"p:started", "p:fixed", "p:fixed", "p:update", "p:waited", "p:late"}));
}

TEST_F(EngineTest, FrameTimeIsCappedAndScaled) {
    probeOn(engine.createObject("O"), "p");
    // One second is cut to 1/3 s, and 0.3333 / 0.02 = 16.7 gives 16 whole physics steps. The cap
    // keeps one long stall from causing a long run of steps.
    engine.frame(1.0);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 3.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:fixed"), 16);

    journal.clear();
    // At time scale 0 game time stands still and no physics step falls due, yet updates go on, so
    // behaviours can still work with the unscaled time.
    engine.setTimeScale(0);
    engine.frame(0.1);
    EXPECT_EQ(engine.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.1f);
    EXPECT_FALSE(noted("p:fixed"));
    EXPECT_TRUE(noted("p:update"));
}

TEST_F(EngineTest, ASetFrameTimeReplacesTheDriversClockButNotAHeldFrame) {
    engine.setFrameTime(1.0 / 60.0);
    engine.frame(0.2); // a slow window frame counts as one 60th
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime, 1.0 / 60.0);
    // A frame time of zero is passed through as it is. If it were replaced by the set time as
    // well, the game would move on while it is held.
    engine.frame(0.0); // the window holds the game still (its help is open)
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime, 1.0 / 60.0);
    EXPECT_EQ(engine.time().unscaledDeltaTime, 0.0f);
}

TEST_F(EngineTest, SequenceIsFrozenAtTimeScaleZeroAndResumesAfter) {
    auto& p = probeOn(engine.createObject("O"), "p");
    // Lets the probe start and have its first frame before the wait begins, so the frame counts
    // below belong to the wait alone.
    frames(1);
    p.startRoutine(p.afterSeconds(0.5f));
    engine.setTimeScale(0);
    frames(200);
    EXPECT_FALSE(noted("p:waited"));
    engine.setTimeScale(1);
    // None of the 200 frozen frames counted towards the wait. It still needs its full 0.5 s, or 30
    // frames, and ends in the last of them.
    frames(29);
    EXPECT_FALSE(noted("p:waited"));
    frames(1);
    EXPECT_TRUE(noted("p:waited"));
}

TEST_F(EngineTest, SequenceOutlivesDisablingButDiesWithDeactivation) {
    GameObject& o = engine.createObject("O");
    auto& p = probeOn(o, "p");
    p.startRoutine(p.countFrames());
    frames(3);
    EXPECT_EQ(p.counter, 3);
    // Disabling the behaviour stops its own handlers but not its sequences, so the counter goes
    // from 3 to 5.
    p.setEnabled(false);
    frames(2);
    EXPECT_EQ(p.counter, 5);
    // Deactivating the object ends the sequence for good. Switching it on again does not pick the
    // sequence up, so the counter stays at 5.
    o.setActive(false);
    frames(2);
    o.setActive(true);
    frames(2);
    EXPECT_EQ(p.counter, 5);
    EXPECT_EQ(engine.runningRoutines(), 0);
}

TEST_F(EngineTest, SequenceCannotStartOnAnInactiveObject) {
    GameObject& o = engine.createObject("O");
    auto& p = probeOn(o, "p");
    o.setActive(false);
    // The request is refused with a log entry instead of an exception, and nothing is left waiting
    // for the object to be switched on.
    p.startRoutine(p.countFrames());
    EXPECT_EQ(engine.runningRoutines(), 0);
    EXPECT_TRUE(log.contains("cannot start a timed sequence on an inactive object"));
}

TEST_F(EngineTest, WaitOfZeroSecondsResumesInTheNextFrame) {
    auto& p = probeOn(engine.createObject("O"), "p");
    p.startRoutine(p.zeroWaits());
    // The first steps run at once up to the first wait. Each zero wait then costs one frame, so a
    // loop around such a wait advances once per frame and cannot spin within one.
    EXPECT_EQ(p.counter, 0);
    for (int i = 1; i <= 3; ++i) {
        frames(1);
        EXPECT_EQ(p.counter, i);
    }
}

TEST_F(EngineTest, NestedSequenceRunsToItsEndFirst) {
    auto& p = probeOn(engine.createObject("O"), "p");
    p.startRoutine(p.nested());
    EXPECT_TRUE(noted("p:outer-begin"));
    // The outer sequence has begun but stands still until the inner one is done, which happens in
    // the sixth frame.
    frames(5);
    EXPECT_FALSE(noted("p:waited"));
    frames(1);
    EXPECT_LT(at("p:waited"), at("p:outer-end"));
}

namespace {
// Notes the address of the sequence's own frame, then goes on at once.
struct NoteFrame {
    void** out;
    // Has to be false, because only a sequence about to suspend is handed to await_suspend, and
    // its handle is available nowhere else in this awaiter.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept {
        *out = h.address();
        // Returning false resumes the sequence at once, so the engine never sees this wait and
        // needs no support for it.
        return false;
    }
    void await_resume() const noexcept {}
};
Routine shortSequence(void** frame) {
    co_await NoteFrame{frame};
    // Keeps the sequence alive past its start, so that it is the engine that ends it in a later
    // frame and gives its memory back.
    co_await waitFrame();
}
} // namespace

TEST_F(EngineTest, ASequenceStartedAgainReusesTheFrameOfOneThatEnded) {
    auto& p = probeOn(engine.createObject("O"), "p");
    void* first = nullptr;
    void* second = nullptr;
    p.startRoutine(shortSequence(&first));
    frames(2);
    // The first sequence must really be over. While it runs its memory is in use, and the second
    // could not get the same address.
    ASSERT_EQ(engine.runningRoutines(), 0);
    // Ordinary allocations of every nearby size in between must not take the frame's block.
    std::vector<std::unique_ptr<char[]>> others;
    // The 64 blocks stay allocated in the vector until the end of the test. Had the ended frame
    // gone back to the general heap, one of them could now sit at its address.
    for (std::size_t n = 16; n <= 1024; n += 16) others.emplace_back(new char[n]);
    p.startRoutine(shortSequence(&second));
    EXPECT_EQ(first, second);
}

TEST_F(EngineTest, TheActiveObjectsWithATagFollowRetaggingSwitchingMovingAndDestroying) {
    GameObject& a = engine.createObject("A");
    GameObject& b = engine.createObject("B");
    GameObject& c = engine.createObject("C");
    GameObject& shed = engine.createObject("Shed");
    shed.setActive(false);
    a.tag = "Enemy";
    b.tag = "Enemy";
    // Asks the engine afresh at each call, so every check sees the lists as they stand after the
    // change just before it. Results come in creation order.
    auto enemies = [&] { return engine.activeWithTag("Enemy"); };
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&a, &b}));
    b.tag = "Untagged";
    c.tag = "Enemy";
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&a, &c}));
    a.setActive(false);
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&c}));
    // C's own switch is still on, but its new parent is inactive. Moving alone must therefore take
    // it off the list.
    c.setParent(&shed);
    EXPECT_TRUE(enemies().empty());
    GameObject& e = engine.createObject("E");
    e.tag = "Enemy";
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&e}));
    engine.destroy(&e);
    frames(1);
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(engine.activeWithTag("Untagged"), (std::vector<GameObject*>{&b})); // the shed is off
}

TEST_F(EngineTest, StartByNameWithAnArgumentAndStopAll) {
    auto& p = probeOn(engine.createObject("O"), "p");
    // The argument is stored before the sequence first waits, and the step after the wait adds
    // one: 41 now, 42 after a frame.
    p.startRoutine("setTo", 41);
    EXPECT_EQ(p.counter, 41); // its first steps run at once
    frames(1);
    EXPECT_EQ(p.counter, 42);

    // The text "7" is converted to a number for this sequence. Stopping it before the next frame
    // cuts off the step that adds one, so 7 stays.
    p.startRoutine("setTo", std::string("7"));
    p.stopAllRoutines();
    frames(1);
    EXPECT_EQ(p.counter, 7);

    p.startRoutine("noSuchSequence");
    EXPECT_TRUE(log.contains("has no timed sequence \"noSuchSequence\""));
}

TEST_F(EngineTest, DelayedAndRepeatingCallsByName) {
    auto& p = probeOn(engine.createObject("O"), "p");
    // 0.1 s are 6 frames at 1/60 s, so the call comes in the sixth. A single call is forgotten
    // once it has run.
    p.invoke("bump", 0.1f);
    frames(5);
    EXPECT_EQ(p.counter, 0);
    frames(1);
    EXPECT_EQ(p.counter, 1);
    EXPECT_FALSE(p.isInvoking("bump"));

    // The first number is the delay before the first call and the second the time between calls.
    // The four calls here come on top of the one before, which makes 5.
    p.invokeRepeating("bump", 0.5f, 0.5f);
    frames(120); // two seconds: at 0.5, 1.0, 1.5 and 2.0
    EXPECT_EQ(p.counter, 5);
    p.setEnabled(false); // disabling does not end them
    frames(30);
    EXPECT_EQ(p.counter, 6);
    p.cancelInvoke("bump");
    frames(60);
    EXPECT_EQ(p.counter, 6);
}

TEST_F(EngineTest, InstantiatedCopiesPointInsideThemselves) {
    GameObject& outside = engine.createObject("Outside");
    GameObject& proto = engine.createPrototype("Thing");
    GameObject& inner = engine.createObject("Inner", &proto);
    inner.setActive(false);
    auto& p = proto.add<Probe>();
    p.label = "thing";
    p.other = &inner;
    // The references cover both cases at once: one into the template's own children, which every
    // copy must redirect to its own child, and one to an outside object, which must stay as it is.
    p.others = {Ref<GameObject>(&inner), Ref<GameObject>(&outside)};
    EXPECT_TRUE(journal.empty()); // templates get no events

    GameObject& a = engine.instantiate(proto);
    GameObject& b = engine.instantiate(proto, Vec3(5, 0, 0), fromEuler({0, 90, 0}));
    for (GameObject* copy : {&a, &b}) {
        auto* cp = copy->get<Probe>();
        ASSERT_NE(cp, nullptr);
        EXPECT_EQ(cp->label, "thing");
        EXPECT_EQ(cp->other.get(), copy->findChild("Inner"));
        EXPECT_EQ(cp->others[0].get(), copy->findChild("Inner"));
        EXPECT_EQ(cp->others[1].get(), &outside);
        // The child's switched-off state is copied too, although both copies are active
        // themselves.
        EXPECT_FALSE(copy->findChild("Inner")->activeSelf());
    }
    EXPECT_NEAR(b.position().x, 5, 1e-5);
    // A heading of 90 degrees turns forward from +z to +x, which shows that the rotation given to
    // instantiate() was applied.
    EXPECT_NEAR(b.forward().x, 1, 1e-5);
    // One for each copy and none for the template, which never comes alive itself.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "thing:created"), 2);
}

TEST_F(EngineTest, SharedFieldsSurviveASceneLoadWhileObjectsDoNot) {
    dir.write("scenes/a.json", R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "label": "old"}]}]})");
    dir.write("scenes/b.json", R"({"objects": [{"name": "New", "components": [{"type": "Probe", "label": "new"}]}]})");
    engine.setAssetRoot(dir.path());
    engine.setBuildList({{"A", "scenes/a.json"}, {"B", "scenes/b.json"}});
    engine.loadSceneNow(0);
    EXPECT_EQ(engine.sceneCount(), 2);
    EXPECT_EQ(engine.sceneIndex(), 0);
    // A static field belongs to no object, so destroying a scene's objects cannot clear it.
    Probe::sharedCount = 5;
    // Keeps a reference across the load to show that it turns false once its object is gone,
    // instead of pointing at freed memory.
    Ref<GameObject> old = engine.find("Old");

    engine.loadScene("B");
    EXPECT_TRUE(old); // loads happen at the end of the frame
    frames(1);
    // The old scene still gets its full frame. Only then are its objects destroyed, and the new
    // ones are created after that, so the two scenes never overlap.
    EXPECT_LT(at("old:update"), at("old:destroyed"));
    EXPECT_LT(at("old:destroyed"), at("new:created"));
    EXPECT_FALSE(old);
    EXPECT_NE(engine.find("New"), nullptr);
    EXPECT_EQ(engine.sceneIndex(), 1);
    EXPECT_EQ(engine.sceneName(), "B");
    EXPECT_EQ(Probe::sharedCount, 5);
    ASSERT_NE(engine.types().shared("Probe.sharedCount"), nullptr);
    EXPECT_EQ(std::get<double>(engine.types().shared("Probe.sharedCount")->read()), 5.0);
    // Puts the registered shared fields back to their starting values, which also keeps the 5 from
    // leaking into later tests, as the field is static.
    engine.types().resetShared();
    EXPECT_EQ(Probe::sharedCount, 0);
}

TEST_F(EngineTest, FindSkipsInactiveObjectsButScriptsSeeThem) {
    // The two cars that must be skipped are created before the visible one, so a search that
    // merely took the first match would return the wrong object. The second is inactive only
    // through its parent.
    GameObject& hidden = engine.createObject("Car");
    hidden.tag = "car";
    hidden.setActive(false);
    GameObject& parent = engine.createObject("Parked");
    parent.setActive(false);
    GameObject& child = engine.createObject("Car", &parent);
    child.tag = "car";
    GameObject& shown = engine.createObject("Car");
    shown.tag = "car";
    GameObject& road = engine.createObject("Road");
    GameObject& lane = engine.createObject("Lane", &road);

    EXPECT_EQ(engine.findWithTag("car"), &shown);
    EXPECT_EQ(engine.findAllWithTag("car"), std::vector<GameObject*>{&shown});
    EXPECT_EQ(engine.find("Car"), &shown);
    EXPECT_EQ(engine.find("Road/Lane"), &lane);
    EXPECT_EQ(engine.find("Parked/Car"), nullptr);
    // findAny() takes inactive objects as well, so here the first car created wins.
    EXPECT_EQ(engine.findAny("Car"), &hidden);
    EXPECT_EQ(engine.findAny("Parked/Car"), &child);
    EXPECT_EQ(engine.findWithTag("nothing"), nullptr);
}

TEST_F(EngineTest, DestroyHappensAtFrameEndOrAfterADelayWithChildren) {
    GameObject& o = engine.createObject("O");
    probeOn(o, "parent");
    probeOn(engine.createObject("Kid", &o), "kid");
    GameObject& later = engine.createObject("Later");
    probeOn(later, "later");
    frames(1);

    engine.destroy(&o);
    // Until the frame ends the object can still be found and used, so code running later in the
    // same frame does not meet a half-removed object.
    EXPECT_EQ(engine.find("O"), &o);
    frames(1);
    EXPECT_EQ(engine.find("O"), nullptr);
    EXPECT_EQ(engine.find("Kid"), nullptr);
    // Children go with their parent and are disabled before they are destroyed, just like an
    // object destroyed on its own.
    EXPECT_LT(at("kid:disabled"), at("kid:destroyed"));

    engine.destroy(&later, 0.5f);
    // The delay of 0.5 s runs for 30 frames, so the object is still there after 29 and gone after
    // one more.
    frames(29);
    EXPECT_NE(engine.find("Later"), nullptr);
    frames(1);
    EXPECT_EQ(engine.find("Later"), nullptr);
}

TEST_F(EngineTest, MessagesCallTheOperationOnEveryBehaviourThatHasIt) {
    GameObject& o = engine.createObject("O");
    auto& a = probeOn(o, "a");
    auto& b = probeOn(o, "b");
    o.sendMessage("add", 3);
    // A name that no behaviour offers is passed over without an exception and leaves both counters
    // as they are.
    o.sendMessage("noSuchOperation");
    EXPECT_EQ(a.counter, 3);
    EXPECT_EQ(b.counter, 3);
}

// Takes an object argument in two forms: the object, and a Probe on it.
class Catcher : public Behaviour {
public:
    GameObject* gotObject = nullptr;
    Probe* gotProbe = nullptr;
    int calls = 0;
    void take(GameObject* o) {
        gotObject = o;
        ++calls;
    }
    // Asks for a component instead of its object, so the engine has to look up a Probe on whatever
    // object is sent.
    void takeProbe(Probe* p) {
        gotProbe = p;
        ++calls;
    }
};

TEST_F(EngineTest, OperationsTakeAnObjectOrOneOfItsComponentsAndAGoneOneAsNothing) {
    engine.types().type<Catcher>("Catcher").op("take", &Catcher::take).op("takeProbe", &Catcher::takeProbe);
    EXPECT_TRUE(engine.types().find("Catcher")->op("take")->takesObject);
    EXPECT_FALSE(engine.types().find("Probe")->op("add")->takesObject);
    GameObject& holder = engine.createObject("Holder");
    Probe& probe = probeOn(holder, "held");
    GameObject& bare = engine.createObject("Bare");
    GameObject& gone = engine.createObject("Gone");
    // Made while the object still exists, so that the argument holds a real reference which then
    // goes dead when the object is destroyed.
    const OpArg goneArg = Ref<GameObject>(&gone);
    engine.destroy(&gone);
    frames(1);
    struct Row {
        const char* what;
        OpArg arg;
        GameObject* object;
        Probe* probe;
    };
    // The object and its component are interchangeable as arguments, since each form can be found
    // from the other. Anything that yields neither arrives as null.
    const std::vector<Row> rows = {
        {"an object with a probe", Ref<GameObject>(&holder), &holder, &probe},
        {"the probe itself", Ref<Component>(&probe), &holder, &probe},
        {"an object without one", Ref<GameObject>(&bare), &bare, nullptr},
        {"a destroyed object", goneArg, nullptr, nullptr},
        {"a number", OpArg(3), nullptr, nullptr},
        {"nothing", OpArg(), nullptr, nullptr},
    };
    for (const Row& r : rows) {
        GameObject& at = engine.createObject("At");
        Catcher& c = at.add<Catcher>();
        c.gotObject = &at; // so that a call that leaves it alone shows
        at.sendMessage("take", r.arg);
        at.sendMessage("takeProbe", r.arg);
        // Both operations are called in every row, even when there is nothing to pass, so a
        // handler with an object parameter must be ready for null.
        EXPECT_EQ(c.calls, 2) << r.what;
        EXPECT_EQ(c.gotObject, r.object) << r.what;
        EXPECT_EQ(c.gotProbe, r.probe) << r.what;
    }
}

// Switches another behaviour off from its own per-frame handler.
class Switcher : public Behaviour {
public:
    Component* target = nullptr;
    // It runs in the middle of the update pass, so the list of behaviours being walked changes
    // under the engine's feet.
    void onUpdate() override {
        if (target) target->setEnabled(false);
    }
};

TEST_F(EngineTest, HandlerPassesKeepCreationOrderThroughSwitchingOffAndOn) {
    engine.types().type<Switcher>("Switcher");
    // Returns only the update entries and empties the journal, so each check covers just the
    // frames since the one before.
    auto updates = [&] {
        std::vector<std::string> out;
        for (auto& e : journal)
            if (e.ends_with(":update")) out.push_back(e);
        journal.clear();
        return out;
    };
    GameObject& a = engine.createObject("A");
    Probe& pa = probeOn(a, "a");
    auto& s = a.add<Switcher>();
    GameObject& b = engine.createObject("B");
    probeOn(b, "b");
    GameObject& c = engine.createObject("C");
    probeOn(c, "c");
    frames(1);
    journal.clear();

    pa.setEnabled(false);
    b.setActive(false);
    frames(1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"c:update"}));
    // B is switched on before A's probe, the reverse of their creation. The updates must still run
    // in creation order, or behaviour would depend on who was last switched on.
    b.setActive(true);
    pa.setEnabled(true);
    frames(1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a:update", "b:update", "c:update"}));

    // Switched off by one that runs before it in the same pass: not called from then on.
    s.target = c.get<Probe>();
    frames(2);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a:update", "b:update", "a:update", "b:update"}));
    // B still takes part in the first of the two frames and is gone in the second, hence a, b and
    // then only a.
    engine.destroy(&b); // at the end of the frame
    frames(2);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a:update", "b:update", "a:update"}));
}

class Thrower : public Behaviour {
public:
    int updates = 0;
    void onUpdate() override {
        // Counted before the throw, so the number shows that the handler is called again in the
        // next frame despite having failed.
        ++updates;
        throw MissingReference("reference to a missing or destroyed object");
    }
};

TEST_F(EngineTest, AFailingHandlerIsLoggedAndTheFrameGoesOn) {
    engine.types().type<Thrower>("Thrower");
    GameObject& o = engine.createObject("Bad");
    auto& t = o.add<Thrower>();
    auto& p = probeOn(o, "p");
    frames(2);
    EXPECT_EQ(t.updates, 2);
    // The probe sits on the same object behind the failing behaviour and still reaches its late
    // handler in both frames, so one exception ends only the handler it came from.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:late"), 2);
    EXPECT_TRUE(log.contains("Bad: Thrower per frame: reference to a missing or destroyed object"));
    (void)p;
}

TEST_F(EngineTest, RandomNumbersRepeatForTheSameSeed) {
    Log otherLog;
    otherLog.setEcho(false);
    // A second engine set up in the same way starts from the same seed. The float and integer
    // draws are made in the same order on both, because a draw missing on one side would shift all
    // that follow.
    Engine other(otherLog);
    installPlatform(other);
    for (int i = 0; i < 10; ++i) {
        const float x = engine.randomRange(-2.0f, 3.0f);
        EXPECT_EQ(x, other.randomRange(-2.0f, 3.0f));
        EXPECT_GE(x, -2.0f);
        EXPECT_LT(x, 3.0f);
        const int n = engine.randomRange(0, 4);
        EXPECT_EQ(n, other.randomRange(0, 4));
        // The upper bound is left out for integers too, so a range of 0 to 4 can serve as an index
        // into four entries.
        EXPECT_TRUE(n >= 0 && n < 4);
    }
}

TEST_F(EngineTest, OnlyWatchedObjectsAndWhatCarriesThemAreListedAsMoved) {
    engine.trackPlacementChanges();
    GameObject& plain = engine.createObject("Plain");
    GameObject& holder = engine.createObject("Holder");
    GameObject& watched = engine.createObject("Watched", &holder);
    GameObject& later = engine.createObject("Later");
    // Holder is listed as well, because moving it would move the watched object with it. Plain and
    // Later carry nothing watched, so their moves are not recorded.
    engine.watchPlacement(watched);
    std::vector<GameObject*> moved;
    // Taking the list also empties it, so each call reports only the moves since the last one. The
    // names are sorted to keep the checks free of any order in which moves are listed.
    auto take = [&] {
        engine.takeMovedObjects(moved);
        std::vector<std::string> names;
        for (GameObject* o : moved) names.push_back(o->name);
        std::sort(names.begin(), names.end());
        return names;
    };
    for (GameObject* o : {&plain, &holder, &watched, &later}) o->setLocalPosition({1, 0, 0});
    EXPECT_EQ(take(), (std::vector<std::string>{"Holder", "Watched"}));

    watched.setParent(&later); // what carries it now is watched too
    // Changing the parent may itself count as a move, so whatever it listed is thrown away before
    // the next check.
    take();
    later.setLocalPosition({2, 0, 0});
    // Only the object that was set is listed. Watched moved along with it in the world but is not
    // named itself, so a reader of the list must look at the children too.
    EXPECT_EQ(take(), (std::vector<std::string>{"Later"}));

    // Taken off the list one by one, the first, the middle and the last, each is listed again
    // at its next move.
    for (int i = 0; i < 3; ++i) {
        // The y value changes with each round, so every call here is a real change of position.
        for (GameObject* o : {&holder, &watched, &later}) o->setLocalPosition({3, float(i), 0});
        GameObject* gone = std::vector<GameObject*>{&holder, &watched, &later}[static_cast<size_t>(i)];
        // This removes only the pending entry and does not end the watch, as the later move of the
        // same object shows.
        engine.unlistMove(*gone);
        std::vector<std::string> left = take();
        EXPECT_EQ(left.size(), 2u);
        EXPECT_EQ(std::count(left.begin(), left.end(), gone->name), 0);
        gone->setLocalPosition({4, 0, 0});
        EXPECT_EQ(take(), (std::vector<std::string>{gone->name}));
    }
}

TEST(Placement, AxesAndAnglesFollowTheContract) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    GameObject& car = engine.createObject("Car");
    car.setLocalEulerAngles({0, 90, 0}); // positive heading turns right
    EXPECT_NEAR(car.forward().x, 1, 1e-5);
    // A positive pitch turns the nose down, so forward points along -y. The roll below lifts the
    // right side, so right points along +y.
    car.setLocalEulerAngles({90, 0, 0});
    EXPECT_NEAR(car.forward().y, -1, 1e-5);
    car.setLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(car.right().y, 1, 1e-5);

    car.setLocalEulerAngles({0, 90, 0});
    car.setLocalPosition({10, 0, 0});
    GameObject& wheel = engine.createObject("Wheel", &car);
    wheel.setLocalPosition({0, 0, 2}); // two metres ahead of the car
    // The car heads along +x from x = 10, so two units ahead of it is x = 12 in the world.
    EXPECT_NEAR(wheel.position().x, 12, 1e-5);
    const Vec3 e = car.eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
    // Taking the wheel off the car keeps its place and heading in the world, so its local values
    // have to be worked out again.
    wheel.setParent(nullptr);
    EXPECT_NEAR(wheel.position().x, 12, 1e-5);
    EXPECT_NEAR(wheel.forward().x, 1, 1e-5);
}

} // namespace
} // namespace sc::test
