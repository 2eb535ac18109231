/*
 * Runs buttons, scroll bars and labels inside a real engine and checks what they report. The
 * fixture queues pointer input and runs one frame, in which the UI finds the element under the
 * pointer and calls the operations bound to it by name. Those bindings lead to one recording
 * behaviour on a shared handler object, so most tests compare its recorded calls with the expected
 * ones. Whoever reuses the handler for a second round within a test has to clear its records
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/app/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScrollbar.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace sc::test {
namespace {

// Counts the operations a button calls on it, in order.
class Clicks : public Behaviour {
public:
    std::vector<std::string> calls;
    // Grows by one for a click and by the argument for Add, so it tells which binding ran as well
    // as how often. Press and Release leave it alone.
    int total = 0;
    void press() { calls.push_back("press"); }
    void release() { calls.push_back("release"); }
    void click() {
        calls.push_back("click");
        ++total;
    }
    void add(int n) {
        calls.push_back("add " + std::to_string(n));
        total += n;
    }
    // Goes into a list of its own and not into calls, so scroll bar values can be checked without
    // mixing with button calls.
    void set(float v) { values.push_back(v); }
    std::vector<float> values;
};

class UiSystemTest : public ::testing::Test {
protected:
    UiSystemTest() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        // Bindings name a behaviour and an operation as strings, so each method a test binds has
        // to be registered here under the name the binding uses.
        engine.types()
            .type<Clicks>("Clicks")
            .op("Press", &Clicks::press)
            .op("Release", &Clicks::release)
            .op("Click", &Clicks::click)
            .op("Add", &Clicks::add)
            .op("Set", &Clicks::set);
        handler = &engine.createObject("Handler").add<Clicks>();
    }

    // A 100 × 100 design-pixel button in the middle of the screen; at 1280 × 720 it covers the
    // pixels x 565..715, y 285..435.
    UiButton& makeButton(const std::string& name, GameObject* parent = nullptr) {
        // All three events lead to the shared handler. A test that wants another receiver assigns
        // a new list to the event, which drops the binding made here.
        GameObject& o = engine.createObject(name, parent);
        UiButton& b = o.add<UiButton>();
        b.onPress.push_back({&handler->object(), "Clicks", "Press", {}});
        b.onRelease.push_back({&handler->object(), "Clicks", "Release", {}});
        b.onClick.push_back({&handler->object(), "Clicks", "Click", {}});
        return b;
    }

    // The move is queued before the button so that the press happens at the new place. Nothing is
    // handled until the frame runs, so the results can be read as soon as this returns.
    void pointerDown(Vec2 at) {
        Input::of(engine).queuePointerMove(at);
        Input::of(engine).queuePointerButton(true);
        engine.frame();
    }
    void pointerUp(Vec2 at) {
        Input::of(engine).queuePointerMove(at);
        Input::of(engine).queuePointerButton(false);
        engine.frame();
    }

    // Has to stay above engine: members are constructed in the order they are declared, and the
    // engine is handed this log in the constructor.
    Log log;
    Engine engine;
    // Belongs to the Handler object in the engine, so a test that destroys that object must not
    // use this pointer afterwards.
    Clicks* handler = nullptr;
};

TEST_F(UiSystemTest, PointerClicksOnlyButtonsThatAreShownInteractableAndUnderIt) {
    struct Case {
        const char* what;
        Vec2 pointer;
        std::function<void(UiButton&)> setup;
        int clicks;
    };
    // The edges are half open: x 565 and y 285 still hit, while x 715 already misses. The 284.5 is
    // half a pixel above the top edge.
    const std::vector<Case> cases = {
        {"inside", {640, 360}, [](UiButton&) {}, 1},
        {"on its top-left edge", {565, 285}, [](UiButton&) {}, 1},
        {"just right of it", {715, 360}, [](UiButton&) {}, 0},
        {"just above it", {640, 284.5f}, [](UiButton&) {}, 0},
        {"hidden", {640, 360}, [](UiButton& b) { b.object().setActive(false); }, 0},
        {"parent hidden", {640, 360}, [](UiButton& b) { b.object().parent()->setActive(false); }, 0},
        {"not interactable", {640, 360}, [](UiButton& b) { b.interactable = false; }, 0},
        {"button disabled", {640, 360}, [](UiButton& b) { b.setEnabled(false); }, 0},
        {"not a raycast target", {640, 360}, [](UiButton& b) { b.raycastTarget = false; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own panel and button because the setup hides or disables them for
        // good. The panel also gives the "parent hidden" case a parent to hide.
        GameObject& panel = engine.createObject("Panel");
        UiButton& b = makeButton("Button", &panel);
        c.setup(b);
        // The handler outlives the cases, so what the last one recorded has to go before the next
        // press.
        handler->calls.clear();
        handler->total = 0;
        pointerDown(c.pointer);
        pointerUp(c.pointer);
        EXPECT_EQ(handler->total, c.clicks);
        if (c.clicks) EXPECT_EQ(handler->calls, (std::vector<std::string>{"press", "release", "click"}));
        else EXPECT_TRUE(handler->calls.empty());
        // Takes the button down with its panel. Left in place, it would lie under the next case's
        // button at the same spot and could take a press meant to miss.
        engine.destroy(&panel);
        engine.frame();
    }
}

TEST_F(UiSystemTest, ReleasingAwayFromTheButtonReleasesWithoutClick) {
    UiButton& b = makeButton("Button");
    pointerDown({640, 360});
    EXPECT_TRUE(b.pressed());
    pointerUp({100, 100});
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"press", "release"}));
}

TEST_F(UiSystemTest, ButtonHiddenWhilePressedIsLetGoSilently) {
    UiButton& b = makeButton("Button");
    pointerDown({640, 360});
    b.object().setActive(false);
    pointerUp({640, 360});
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"press"}));
}

TEST_F(UiSystemTest, TopmostButtonTakesThePressAndTheOneBelowGetsNothing) {
    UiButton& below = makeButton("Below");
    UiButton& above = makeButton("Above");
    Clicks& other = engine.createObject("Other").add<Clicks>();
    // Only the click is redirected; press and release of the upper button still reach the shared
    // handler. That is why the check below looks at the handler's total, which they do not change,
    // and not at its calls.
    above.onClick = {{&other.object(), "Clicks", "Add", 5}};
    // Both buttons cover the same pixels, and the one created later lies on top.
    EXPECT_EQ(engine.system<UiSystem>()->buttonAt(engine, {640, 360}), &above);
    pointerDown({640, 360});
    pointerUp({640, 360});
    EXPECT_EQ(other.total, 5);
    EXPECT_EQ(handler->total, 0);
    EXPECT_FALSE(below.pressed());

    // Once the upper one is hidden, the lower one is hit.
    above.object().setActive(false);
    pointerDown({640, 360});
    pointerUp({640, 360});
    EXPECT_EQ(handler->total, 1);
}

TEST_F(UiSystemTest, BrokenBindingsAreLoggedAndTheRestStillRun) {
    UiButton& b = makeButton("Button");
    GameObject& gone = engine.createObject("Gone");
    // Three bindings fail in three ways: no such behaviour on the target, no such operation on the
    // behaviour, and a target that is destroyed below. The good one comes last, so a total of 1
    // proves that a failure does not end the list.
    b.onClick = {
        {&handler->object(), "NoSuchBehaviour", "Click", {}},
        {&handler->object(), "Clicks", "NoSuchOp", {}},
        {&gone, "Clicks", "Click", {}},
        {&handler->object(), "Clicks", "Click", {}},
    };
    engine.destroy(&gone);
    engine.frame();
    // Pressing and releasing directly, without a pointer, is enough to fire onClick.
    b.press();
    b.release();
    EXPECT_EQ(handler->total, 1);
    EXPECT_TRUE(log.contains("UiButton on Button onClick: NoSuchBehaviour.Click: Handler has no NoSuchBehaviour"));
    EXPECT_TRUE(log.contains("has no operation NoSuchOp"));
    EXPECT_TRUE(log.contains("Clicks.Click: the target object is missing or destroyed"));
}

TEST_F(UiSystemTest, ReleaseWithoutPressAndPressOfUnclickableButtonDoNothing) {
    UiButton& b = makeButton("Button");
    b.release();
    b.interactable = false;
    b.press();
    EXPECT_FALSE(b.pressed());
    EXPECT_TRUE(handler->calls.empty());
    EXPECT_EQ(b.currentColor(), b.disabledColor);
}

// A 400 × 40 design-pixel bar in the middle of the screen, its handle a quarter of it: at
// 1280 × 720 its track is x 340..940, and the handle's middle runs from x 415 to x 865.
TEST_F(UiSystemTest, AScrollBarFollowsThePointerItWasPressedOnAndSaysEachNewValue) {
    GameObject& o = engine.createObject("Zoom");
    UiScrollbar& bar = o.add<UiScrollbar>();
    bar.setSize({400, 40});
    bar.handleSize = 0.25f;
    bar.onValueChanged.push_back({&handler->object(), "Clicks", "Set", {}});
    engine.frame();

    pointerDown({640, 360}); // the middle
    // The bar is 600 pixels long and its handle 150, which leaves 450 of travel from x 415. The
    // pointer at 640 gives (640 - 415) / 450 = 0.5.
    EXPECT_NEAR(bar.value(), 0.5f, 1e-4);
    Input::of(engine).queuePointerMove({2000, 360}); // dragged past the end: held at 1
    engine.frame();
    EXPECT_FLOAT_EQ(bar.value(), 1);
    pointerUp({415, 360});
    EXPECT_NEAR(bar.value(), 0, 1e-4);
    Input::of(engine).queuePointerMove({640, 360}); // let go: it no longer follows
    engine.frame();
    EXPECT_NEAR(bar.value(), 0, 1e-4);
    // One value each for the press, the drag and the move that came with the release. The move
    // after letting go adds none.
    ASSERT_EQ(handler->values.size(), 3u);
    EXPECT_NEAR(handler->values[0], 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(handler->values[1], 1);

    // Set by the game, bottom to top, with an argument of the binding's own.
    bar.direction = UiScrollbar::Direction::BottomToTop;
    bar.setSize({40, 400});
    bar.onValueChanged = {{&handler->object(), "Clicks", "Add", 7}};
    bar.setValue(0.75f);
    bar.setValue(0.75f); // no change, no call
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"add 7"}));
    // Upright, the track covers y 60..660 and the handle again has 450 pixels of travel. At 0.75 a
    // quarter of that is left above it, so its top is at 60 + 112.5 = 172.5, with y growing
    // downwards.
    const Rect handle = bar.handleRect(engine);
    EXPECT_NEAR(handle.y, 60 + 450 * 0.25, 0.5); // three quarters of the way up
    bar.setValue(-3);
    EXPECT_FLOAT_EQ(bar.value(), 0);

    // A button over the bar takes the press; a bar that cannot be moved takes none.
    handler->values.clear();
    makeButton("Cover").setSize({100, 100});
    pointerDown({640, 360});
    pointerUp({640, 360});
    bar.interactable = false;
    // Lies on the bar but above the cover, which starts at y 285, so only the interactable flag
    // keeps the bar from moving.
    pointerDown({640, 200});
    pointerUp({640, 200});
    EXPECT_TRUE(handler->values.empty());
    EXPECT_FLOAT_EQ(bar.value(), 0);
}

// A level's HUD is hidden behind its briefing while it readies: the renderer readies the fonts
// of hidden labels too, at the size they will be drawn on this screen.
TEST_F(UiSystemTest, TheTypeSizesOfHiddenLabelsAreReportedWithTheShownOnes) {
    auto label = [&](const std::string& name, int size, GameObject* parent = nullptr) -> GameObject& {
        GameObject& o = engine.createObject(name, parent);
        o.add<UiText>().fontSize = size;
        return o;
    };
    label("Shown", 20);
    // Hidden by its own flag, whereas the next label is active itself and hidden through its
    // parent. Both have to be reported.
    label("Hidden", 30).setActive(false);
    GameObject& panel = engine.createObject("Panel");
    label("UnderHiddenPanel", 12, &panel);
    panel.setActive(false);
    engine.createObject("NotALabel").add<UiImage>();

    struct Case {
        int w, h;
        std::vector<int> sizes;
    };
    // Sizes grow with the screen: by 1.5 at 1280 x 720 and by 2.25 at 1920 x 1080, where 30
    // becomes 67.5 and is rounded up to 68.
    for (const Case& c : {Case{800, 480, {12, 20, 30}}, Case{1280, 720, {18, 30, 45}}, Case{1920, 1080, {27, 45, 68}}}) {
        std::vector<int> sizes;
        engine.system<UiSystem>()->textSizes(engine, c.w, c.h, sizes);
        // Sorted so that the check does not depend on the order in which the labels are visited.
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, c.sizes) << c.w << " x " << c.h;
    }
}

} // namespace
} // namespace sc::test
