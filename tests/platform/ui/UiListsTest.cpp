/*
 * Checks that the kept list of UI elements always agrees with a fresh walk of the scene. The
 * fixture gives its elements numbered colours and differing rectangles; walked() and
 * walkPainting() work out the expected result from the tree, while listed() and painting() ask
 * UiLists and UiSystem for theirs. One test compares the two after each of a long row of changes.
 * The others cover which button a pointer hits, how often the list is made again, and a key press
 * that brings up a second button on the same key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLists.h"
#include "platform/ui/UiScrollbar.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace sc::test {
namespace {

// Every element's colour carries its number in red (n / 1000), so that what is painted can be
// read back as the numbers of the elements, in the order painted, each with its rectangle.
struct Shape {
    int number;
    Rect r;
    bool operator==(const Shape& o) const {
        // Allows a thousandth of difference, since the rectangles are the result of float
        // arithmetic.
        auto near = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
        return number == o.number && near(r.x, o.r.x) && near(r.y, o.r.y) && near(r.width, o.r.width) &&
               near(r.height, o.r.height);
    }
    // GoogleTest prints shapes with this when a comparison fails, as in "4 at 12,-8 260x180".
    friend std::ostream& operator<<(std::ostream& out, const Shape& s) {
        return out << s.number << " at " << s.r.x << "," << s.r.y << " " << s.r.width << "x" << s.r.height;
    }
};

// Rounds instead of cutting off: n / 1000 is rarely exact in a float, and a 7 that came back as
// 6.9999 would otherwise read as 6.
int numberOf(Color c) { return static_cast<int>(std::lround(c.r * 1000)); }

// Takes the place of a real screen: it draws nothing and notes the number and rectangle of each
// call, so the order of painted is the order of painting.
class NumberPainter final : public ScreenPainter {
public:
    std::vector<Shape> painted;
    int screenWidth() const override { return 1280; }
    int screenHeight() const override { return 720; }
    bool useTexture(const TextureRef&) override { return false; }
    void usePlain() override {}
    void useBuiltin(const std::string&) override {}
    void rect(const Rect& r, Vec2, Vec2, Color c) override { painted.push_back({numberOf(c), r}); }
    // A quad has four corners instead of a rectangle, so it is noted with an empty one and would
    // not match an element that has a size.
    void quad(const Vec3 (&)[4], Vec2, Vec2, Color c) override { painted.push_back({numberOf(c), {}}); }
    void sliced(const Rect& r, Color c, float) override { painted.push_back({numberOf(c), r}); }
    void radial(const Rect& r, float, Color c) override { painted.push_back({numberOf(c), r}); }
    void text(const Rect& r, const std::string&, int, int, int, Color c) override { painted.push_back({numberOf(c), r}); }
};

// Shows the object it is told to.
class Opener : public Behaviour {
public:
    // Must be set before open() is called, which goes straight through it.
    Ref<GameObject> card;
    void open() { card->setActive(true); }
};

Color numbered(int n) { return {float(n) / 1000, 1, 1, 1}; }

class UiListsTest : public ::testing::Test {
protected:
    UiListsTest() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        ui = engine.system<UiSystem>();
        // Registers the operation under its name, so that a button's onPress can refer to it as
        // "Opener" and "Open".
        engine.types().type<Opener>("Opener").op("Open", &Opener::open);
    }

    // The elements as a walk of the scene finds them: active objects parents first, each
    // object's enabled elements in component order.
    std::vector<UiElement*> walked() const {
        std::vector<UiElement*> out;
        // The false at the end keeps inactive objects out of the walk.
        engine.forEachObject(
            [&](GameObject& o) {
                for (auto& c : o.components())
                    if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->enabled()) out.push_back(e);
            },
            false);
        return out;
    }
    std::vector<UiElement*> listed() {
        UiLists& lists = UiLists::of(engine);
        // Brings the list up to date first, as no draw or frame need have read it since the last
        // change.
        lists.update(engine);
        std::vector<UiElement*> out;
        for (const UiLists::Item& i : lists.items()) out.push_back(i.element);
        return out;
    }
    // What the walk would paint: an object's button tints its images and is not drawn itself
    // when it has one; a scroll bar paints its track, then its handle.
    std::vector<Shape> walkPainting() const {
        std::vector<Shape> out;
        engine.forEachObject(
            [&](GameObject& o) {
                // The components are gone through twice: a button may come after the image it
                // tints, so the object's button and image must be known before any shape is noted.
                const UiButton* button = nullptr;
                bool hasImage = false;
                for (auto& c : o.components()) {
                    if (auto* b = dynamic_cast<UiButton*>(c.get()); b && b->enabled()) button = b;
                    if (dynamic_cast<UiImage*>(c.get()) && c->enabled()) hasImage = true;
                }
                for (auto& c : o.components()) {
                    auto* e = dynamic_cast<UiElement*>(c.get());
                    if (!e || !e->enabled()) continue;
                    const Rect r = e->screenRect(engine);
                    // A button multiplies its image's red, so a white one leaves the number alone:
                    // Row1's image stays 3. In the Card template image 12 is tinted by button 13,
                    // which gives 0.012 * 0.013 = 0.000156 and reads back as 0. The painter is
                    // expected to record the same 0, so such images are told apart by their
                    // rectangles.
                    if (auto* i = dynamic_cast<UiImage*>(e))
                        out.push_back({numberOf({i->color.r * (button ? button->normalColor.r : 1), 1, 1, 1}), r});
                    else if (auto* s = dynamic_cast<UiScrollbar*>(e))
                        out.insert(out.end(), {{numberOf(s->color), r}, {numberOf(s->handleColor), s->handleRect(engine)}});
                    else if (auto* b = dynamic_cast<UiButton*>(e); b && !hasImage)
                        out.push_back({numberOf(b->normalColor), r});
                    else if (auto* t = dynamic_cast<UiText*>(e))
                        out.push_back({numberOf(t->color), r});
                }
            },
            false);
        return out;
    }
    std::vector<Shape> painting() {
        NumberPainter p;
        ui->drawScreen(engine, p);
        return p.painted;
    }
    // Each element a little off its parent's middle, and of its own size.
    void place(UiElement& e) {
        // Element 4, for example, is moved by (12, -8) and measures 260 x 180. Differing
        // rectangles reveal a mix-up that the colours would not show. The width, 300 - 10 * n,
        // stays above zero only for numbers below 30.
        e.setAnchoredPosition({float(numbers) * 3, float(numbers) * -2});
        e.setSize({300.0f - float(numbers) * 10, 200.0f - float(numbers) * 5});
    }

    GameObject& object(const char* name, GameObject* parent = nullptr) { return engine.createObject(name, parent); }
    UiImage& image(GameObject& o) {
        UiImage& i = o.add<UiImage>();
        i.color = numbered(++numbers);
        place(i);
        return i;
    }
    UiText& text(GameObject& o) {
        UiText& t = o.add<UiText>();
        t.color = numbered(++numbers);
        place(t);
        return t;
    }
    // A white button takes no number and is not placed: it serves as a tint that leaves the number
    // of its object's image readable.
    UiButton& button(GameObject& o, bool white = false) {
        UiButton& b = o.add<UiButton>();
        b.normalColor = white ? Color{1, 1, 1, 1} : numbered(++numbers);
        if (!white) place(b);
        return b;
    }

    Log log;
    Engine engine;
    UiSystem* ui = nullptr;
    // Raised before each use, so the first element is number 1.
    int numbers = 0;
};

// The tree mixes what could upset the order: objects without elements between those that have
// some, several elements on one object, an inactive object and more than one root.
TEST_F(UiListsTest, ListOrderIsTheSceneWalksOrderThroughEveryChangeOfTheTree) {
    GameObject& world = object("World");
    object("Tree", &world);
    GameObject& menu = object("Menu");
    image(menu);
    GameObject& panelA = object("PanelA", &menu);
    UiImage& panelImage = image(panelA);
    GameObject& row1 = object("Row1", &panelA);
    UiImage& row1Image = image(row1);
    button(row1, true);
    text(object("Label", &row1));
    GameObject& row2 = object("Row2", &panelA);
    button(row2);
    GameObject& panelB = object("PanelB", &menu); // no element of its own
    GameObject& bar = object("Bar", &panelB);
    UiScrollbar& s = bar.add<UiScrollbar>();
    s.color = numbered(++numbers);
    s.handleColor = numbered(++numbers);
    GameObject& hidden = object("Hidden", &panelB);
    text(hidden);
    hidden.setActive(false);
    GameObject& hud = object("Hud");
    text(hud);
    image(hud);
    GameObject& group = object("Group"); // plain, with an element below it
    text(object("Score", &group));

    // A template to copy from. Its elements take the numbers 12 to 14.
    GameObject& card = engine.createPrototype("Card");
    image(card);
    button(card);
    text(engine.createObject("Caption", &card));

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on one tree and build on each other. PanelA is under Hud by the
    // time the last case deactivates it, and destroying PanelB takes Bar, Hidden and Row2 with it,
    // so later cases must not use those. Taking an object away from its parent and giving it back
    // puts it last among its siblings, which is how the reordering cases work.
    const std::vector<Case> cases = {
        {"as built", [] {}},
        {"a parent deactivated", [&] { panelA.setActive(false); }},
        {"and activated again", [&] { panelA.setActive(true); }},
        {"an inactive object activated", [&] { hidden.setActive(true); }},
        {"a parent placed elsewhere", [&] { menu.get<UiImage>()->setAnchoredPosition({-40, 25}); }},
        {"the only element of a parent disabled", [&] { panelImage.setEnabled(false); }},
        {"and placed elsewhere while off", [&] { panelImage.setSize({90, 60}); }},
        {"and enabled again", [&] { panelImage.setEnabled(true); }},
        {"an element disabled", [&] { row1Image.setEnabled(false); }},
        {"and enabled again", [&] { row1Image.setEnabled(true); }},
        {"an object moved to another parent", [&] { row2.setParent(&panelB); }},
        {"a panel moved under a later root", [&] { panelA.setParent(&hud); }},
        {"siblings reordered (the first moved to the end)", [&] { bar.setParent(nullptr), bar.setParent(&panelB); }},
        {"a plain parent moved in front of elements", [&] { group.setParent(&menu); }},
        {"a root moved to the end of the roots", [&] { menu.setParent(&world), menu.setParent(nullptr); }},
        {"an element added to an object that has some", [&] { text(menu); }},
        {"an object destroyed with its children", [&] { engine.destroy(&panelB); }},
        {"an element destroyed", [&] { engine.destroy(hud.get<UiText>()); }},
        {"made from a template", [&] { engine.instantiate(card, &panelA); }},
        {"made from a template at the root", [&] { engine.instantiate(card); }},
        {"a parent of template copies deactivated", [&] { panelA.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        engine.frame(); // destructions happen at its end
        // The list is compared by element first, then by what is painted, which also covers tints,
        // scroll bar handles and rectangles.
        EXPECT_EQ(listed(), walked());
        EXPECT_EQ(painting(), walkPainting());
    }
    // Guards against a pass in which both sides agreed merely because nothing was left to compare.
    EXPECT_FALSE(walked().empty());
}

TEST_F(UiListsTest, PointerHitsTheTopmostButtonAfterTheTreeChanged) {
    // Two full-screen buttons: the later in scene order is on top, wherever it came from.
    auto full = [&](GameObject& o) {
        // button() also moves the element by a few units, which makes no difference to a point in
        // the middle of the screen.
        UiButton& b = button(o);
        b.setAnchorMin({0, 0});
        b.setAnchorMax({1, 1});
        b.setSize({0, 0});
        return &b;
    };
    GameObject& a = object("A");
    GameObject& b = object("B");
    UiButton* lower = full(a);
    UiButton* upper = full(b);
    const Vec2 middle{640, 360};
    EXPECT_EQ(ui->buttonAt(engine, middle), upper);
    a.setParent(nullptr, false); // already a root: nothing moves
    EXPECT_EQ(ui->buttonAt(engine, middle), upper);
    // The roots were A, B; now A comes below B in the tree and so after it in the order, which
    // puts A's button on top.
    a.setParent(&b); // a child is drawn after its parent
    EXPECT_EQ(ui->buttonAt(engine, middle), lower);
    // Deactivating B hides its child A as well, so neither button can be hit.
    b.setActive(false);
    EXPECT_EQ(ui->buttonAt(engine, middle), nullptr);
    b.setActive(true);
    // A becomes a root again but joins at the end, after B. Its button therefore stays on top,
    // unlike at the start.
    a.setParent(nullptr);
    EXPECT_EQ(ui->buttonAt(engine, middle), lower);
}

TEST_F(UiListsTest, ASteadyFrameReadsTheListsWithoutMakingThemAgain) {
    GameObject& menu = object("Menu");
    image(menu);
    UiButton& ok = button(object("Ok", &menu));
    ok.key = "Return";
    GameObject& prop = object("Prop");
    // The first draw makes the lists, so the count taken below starts from a settled state.
    painting();
    UiLists& lists = UiLists::of(engine);
    const std::uint64_t made = lists.rebuilds();

    // Frames, draws, pointer and key presses, and changes of objects without elements.
    for (int i = 0; i < 5; ++i) {
        Input::of(engine).queuePointerMove({640, 360});
        // Even passes press and odd ones release, for the pointer and for the key alike, so both
        // kinds of change occur.
        Input::of(engine).queuePointerButton(i % 2 == 0);
        Input::of(engine).queueKey("Return", i % 2 == 0);
        engine.frame();
        painting();
    }
    // Neither Prop nor Spark has an element, so hiding, adding to and destroying them must leave
    // the count alone.
    prop.setActive(false);
    object("Spark", &prop);
    engine.destroy(&prop);
    engine.frame();
    painting();
    EXPECT_EQ(lists.rebuilds(), made);

    // Changes within one frame are put in order once, when next read.
    ok.object().setActive(false);
    text(menu);
    ok.object().setActive(true);
    // Three changes have been made and nothing has read the lists since, so the count has not
    // moved yet.
    EXPECT_EQ(lists.rebuilds(), made);
    painting();
    // The second draw finds nothing new, which leaves one rebuild for the three changes together.
    painting();
    EXPECT_EQ(lists.rebuilds(), made + 1);
}

TEST_F(UiListsTest, AButtonThatAKeysPressShowsDoesNotTakeThatSamePress) {
    // Escape opens the pause card, whose own button (also on Escape) closes it: one press of the
    // key opens the card and leaves it open.
    GameObject& pause = object("Pause");
    UiButton& open = button(pause);
    open.key = "Escape";
    GameObject& card = object("Card");
    UiButton& close = button(card);
    close.key = "Escape";
    // Hidden at the start, so that its button is out of play when the key goes down.
    card.setActive(false);
    pause.add<Opener>().card.reset(&card);
    // The target is given by names: the object, its "Opener" behaviour and the "Open" operation
    // registered in the fixture.
    open.onPress.push_back({&pause, "Opener", "Open", {}});
    Input::of(engine).queueKey("Escape", true);
    engine.frame();
    EXPECT_TRUE(card.activeSelf());
    EXPECT_TRUE(open.pressed());
    // The card is already active here. Had its button been offered the same press, it would be
    // down as well.
    EXPECT_FALSE(close.pressed());
}

} // namespace
} // namespace sc::test
