/*
 * Tests the engine's ready-made components, such as UI elements, tweens, cameras, materials and
 * GUI drawing, by running them in a real Engine. The fixture builds a fresh engine for each test,
 * registers two small behaviours of its own and points the asset root at a scratch directory. A
 * test then creates objects in code or loads a scene written as JSON, steps time with frames(),
 * and reads the outcome back from the components. A plain frame() counts as 1/60 s, so 15 frames
 * are 0.25 s; some tests run a frame more than the sum needs, so that rounding cannot leave a time
 * just short.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/EngineTestSupport.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Animation.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/GuiSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/PositionTween.h"
#include "platform/core/SceneLoader.h"
#include "platform/audio/SoundSystem.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace sc::test {
namespace {

// Target for button bindings. Hit adds one and Add adds its argument, so the total tells which
// operations ran: Hit followed by Add with 10 gives 11.
class Counter : public Behaviour {
public:
    int count = 0;
    void hit() { ++count; }
    void add(int n) { count += n; }
};

// Draws one texture in every GUI event it gets.
class Overlay : public Behaviour {
public:
    TextureRef texture;
    void onGui() override { drawTexture(engine(), {10, 20, 30, 40}, texture, {1, 0, 0, 1}); }
};

// Contact handlers as parts may have them: none, one, one through a base, one kept private.
class Deaf : public Behaviour {};
class Hearing : public Behaviour {
public:
    void onTriggerExit(Collider&) override {}
};
class HearingThroughItsBase : public Hearing {};
class HearingInPrivate : public Behaviour {
    // A private override is still called through the base class, so a check that only sees
    // accessible members would wrongly count this type as deaf.
    void onCollisionStay(const Collision&) override {}
};

TEST(ContactHearing, OnlyTypesWithoutAnyContactHandlerAreLeftOut) {
    // These four are settled at compile time, so a wrong answer stops the build. The registry
    // checks further down show that the same answer reaches a type's info().
    static_assert(!hearsContacts<Deaf>());
    static_assert(hearsContacts<Hearing>());
    static_assert(hearsContacts<HearingThroughItsBase>());
    static_assert(hearsContacts<HearingInPrivate>());
    TypeRegistry types;
    EXPECT_FALSE(types.type<Deaf>("Deaf").info().hearsContacts);
    EXPECT_TRUE(types.type<HearingInPrivate>("HearingInPrivate").info().hearsContacts);
}

class ComponentModelTest : public ::testing::Test {
protected:
    // The platform's own types are installed before a test creates anything, since the tests add
    // components such as UiImage and Camera straight away. The names registered for Counter are
    // the strings that scene files and bindings must use to reach it.
    ComponentModelTest() : engine(log) {
        installPlatform(engine);
        log.setEcho(false);
        engine.types().type<Counter>("Counter").op("Hit", &Counter::hit).op("Add", &Counter::add);
        engine.types().type<Overlay>("Overlay");
        engine.setAssetRoot(dir.path());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }

    // The log stands before the engine because the engine is constructed from it. Members are
    // destroyed in reverse order, so the log also outlives the engine that writes to it.
    Log log;
    Engine engine;
    ScratchDir dir;
};

// Compares with a tolerance because the rects come out of float scaling and centring, where exact
// equality could fail on rounding alone.
void expectRect(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 1e-3);
    EXPECT_NEAR(r.y, want.y, 1e-3);
    EXPECT_NEAR(r.width, want.width, 1e-3);
    EXPECT_NEAR(r.height, want.height, 1e-3);
}

TEST_F(ComponentModelTest, DesignScreenMapsOntoA1280x720ScreenScaledAndCentred) {
    // 1280 × 720: scale min(1.6, 1.5) = 1.5, so the design screen is 1200 × 720 from x = 40.
    ASSERT_EQ(engine.screenWidth(), 1280);
    ASSERT_EQ(engine.screenHeight(), 720);
    struct Case {
        const char* what;
        UiElement::Placement placement;
        Rect screen;
    };
    // A placement lists anchor minimum, anchor maximum, pivot, position and size in design units,
    // with y pointing up, while the screen rect has y pointing down. For the top right row the
    // design rect is x 740..790 and y 450..470, so the screen gets x = 40 + 740 * 1.5 = 1150 and y
    // = (480 - 470) * 1.5 = 15. Where the anchors differ, the size is added to the stretched span:
    // 800 - 100 = 700 units, or 1050 pixels.
    const std::vector<Case> cases = {
        {"centred", {}, {565, 285, 150, 150}},
        {"stretched over the screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {40, 0, 1200, 720}},
        {"top right corner, inset", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}}, {1150, 15, 75, 30}},
        {"bottom left, moved up", {{0, 0}, {0, 0}, {0, 0}, {0, 100}, {80, 40}}, {40, 510, 120, 60}},
        {"stretched across, inset", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-100, 30}}, {115, 675, 1050, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiElement& e = engine.createObject("E").add<UiElement>();
        e.placement() = c.placement;
        expectRect(e.screenRect(engine), c.screen);
        // The way back must undo both the scale and the 40 pixel margin, and flip y again, so the
        // centre of the screen rect has to land on the centre of the design rect.
        const Vec2 back = UiElement::screenToDesign(e.screenRect(engine).center(), 1280, 720);
        EXPECT_NEAR(back.x, e.designRect().center().x, 1e-3);
        EXPECT_NEAR(back.y, e.designRect().center().y, 1e-3);
    }
}

TEST_F(ComponentModelTest, ElementsArePlacedInTheirUiParentAndShareTheirObjectsPlacement) {
    GameObject& panel = engine.createObject("Panel");
    UiImage& back = panel.add<UiImage>();
    back.setSize({200, 100});
    // The panel is anchored at the middle of the 800 x 480 design screen, so its centre is 400 +
    // 100 = 500 across and 240 up.
    back.setAnchoredPosition({100, 0}); // design rect x 400..600, y 190..290
    GameObject& group = engine.createObject("Group", &panel); // no UI element of its own
    GameObject& item = engine.createObject("Item", &group);
    UiImage& icon = item.add<UiImage>();
    UiButton& button = item.add<UiButton>();
    // Placed through the button, seen by the image on the same object.
    button.setAnchorMin({0, 0});
    button.setAnchorMax({0, 0});
    button.setPivot({0, 0});
    button.setAnchoredPosition({5, 5});
    button.setSize({20, 10});
    // Group has no element, so it is passed over and Item is placed in the panel: lower left
    // corner (400, 190) plus (5, 5). The image was never placed itself, so a match here means both
    // elements use one placement.
    expectRect(icon.designRect(), {405, 195, 20, 10});
    // The top edge in design units is 195 + 10 = 205, and the screen measures down from the top,
    // hence 480 - 205.
    expectRect(button.screenRect(engine), {40 + 405 * 1.5f, (480 - 205) * 1.5f, 30, 15});
}

TEST_F(ComponentModelTest, InstanceMaterialLeavesTheSharedOneAlone) {
    Material paint;
    paint.name = "Paint";
    paint.color = {0, 0, 1, 1};
    engine.resources().addMaterial(paint);
    const MaterialRef shared = engine.resources().material("Paint");
    MeshRenderer& a = engine.createObject("A").add<MeshRenderer>();
    MeshRenderer& b = engine.createObject("B").add<MeshRenderer>();
    a.materials = {shared, shared};
    b.materials = {shared};

    // material() is the writing access: on first use it replaces the first entry of the list with
    // a private copy, so changes never reach the resource that B also uses. sharedMaterial() only
    // reads and makes no copy.
    a.material().color = {1, 0, 0, 1};
    a.material().keywords.insert("_EMISSION");
    EXPECT_EQ(shared->color, (Color{0, 0, 1, 1}));
    EXPECT_FALSE(shared->isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(a.materials[1], shared); // only the first is copied
    EXPECT_EQ(a.sharedMaterial()->name, "Paint (Instance)");
    EXPECT_EQ(a.sharedMaterial()->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(a.hasInstanceMaterial());

    // A copy of the object shares the instance until it writes, then gets its own.
    MeshRenderer& c = *engine.instantiate(a.object()).get<MeshRenderer>();
    c.material().color = {0, 1, 0, 1};
    EXPECT_EQ(a.sharedMaterial()->color, (Color{1, 0, 0, 1}));

    // A new list is copied afresh on the next write.
    a.materials = {shared};
    // Having made an instance earlier must not count for the new list, or this write would go
    // straight into the shared material.
    a.material().color = {1, 1, 0, 1};
    EXPECT_EQ(shared->color, (Color{0, 0, 1, 1}));

    MeshRenderer& bare = engine.createObject("Bare").add<MeshRenderer>();
    bare.material().color = {0, 0, 0, 1};
    // A renderer with an empty list gets a material to write to, so material() can be used without
    // checking the list first.
    EXPECT_EQ(bare.materials.size(), 1u);
}

TEST_F(ComponentModelTest, TweenReachesItsEndAndStartsOverWhenEnabledAgain) {
    GameObject& o = engine.createObject("Banner");
    UiImage& image = o.add<UiImage>();
    // The object is switched off while the tween is set up, so that the tween is first enabled
    // with its final values. Enabling puts the image at the start position at once, before any
    // frame runs.
    o.setActive(false);
    PositionTween& t = o.add<PositionTween>();
    t.from = {0, -480};
    t.to = {100, 0};
    t.duration = 0.5f;
    t.delay = 0.25f;
    o.setActive(true);
    EXPECT_EQ(image.anchoredPosition(), t.from);
    frames(15); // 0.25 s: the delay is over, nothing moved yet
    EXPECT_NEAR(image.anchoredPosition().y, -480, 1e-3);
    // Another 0.25 s is half of the 0.5 s duration, so the image is half way: x = 50 and y = -240.
    frames(15);
    EXPECT_NEAR(image.anchoredPosition().x, 50, 0.5);
    EXPECT_NEAR(image.anchoredPosition().y, -240, 1);
    frames(16);
    EXPECT_TRUE(t.finished());
    EXPECT_EQ(image.anchoredPosition(), t.to);
    // Frames after the end must not carry the image past its goal or start the tween again.
    frames(30);
    EXPECT_EQ(image.anchoredPosition(), t.to);

    t.setEnabled(false);
    t.setEnabled(true);
    EXPECT_FALSE(t.finished());
    EXPECT_EQ(image.anchoredPosition(), t.from);

    // Game time drives it: at time scale 0 it holds, unless it ignores the time scale.
    engine.setTimeScale(0);
    frames(30);
    EXPECT_EQ(image.anchoredPosition(), t.from);
    t.ignoreTimeScale = true;
    // The whole run is 0.25 s delay plus 0.5 s movement, or 45 frames, and one more for rounding.
    // The frames spent at time scale 0 must not have used up any of the delay.
    frames(46);
    EXPECT_EQ(image.anchoredPosition(), t.to);
}

TEST_F(ComponentModelTest, PingPongTweenOnAWorldObjectMovesItsLocalPosition) {
    GameObject& o = engine.createObject("Marker");
    o.setLocalPosition({0, 0, 7});
    PositionTween& t = o.add<PositionTween>();
    t.from = {0, 0};
    t.to = {10, 2};
    t.style = PositionTween::Style::PingPong;
    // One way takes 1 s here, so after 1.5 s the marker is half way between the ends again, at (5,
    // 1). The tween sets x and y only, and the z given above stays.
    frames(90); // 1.5 s: half way back
    EXPECT_NEAR(o.localPosition().x, 5, 0.2);
    EXPECT_NEAR(o.localPosition().y, 1, 0.05);
    EXPECT_FLOAT_EQ(o.localPosition().z, 7);
}

TEST_F(ComponentModelTest, SceneFileSetsPlatformComponentsAndButtonBindings) {
    // The clip has to be known before the scene is loaded, because the sound source refers to it
    // by name.
    engine.resources().addClip({"theme", 3, {}});
    dir.write("scenes/ui.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 45, "clearFlags": "solid", "backgroundColor": "#102030"},
            {"type": "Counter"},
            {"type": "SoundSource", "clip": "theme", "loop": true}]},
        {"name": "Canvas", "components": [{"type": "UiElement", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}],
         "children": [
            {"name": "Next", "components": [
                {"type": "UiImage", "fillAmount": 1.5, "imageType": "filled", "fillMethod": "horizontal"},
                {"type": "UiButton", "size": [200, 80],
                 "onClick": [{"target": "Main Camera", "behaviour": "Counter", "op": "Hit"},
                             {"target": "Main Camera", "behaviour": "Counter", "op": "Add", "arg": 10}]}]},
            {"name": "Title", "components": [{"type": "UiText", "text": "Level 1", "alignment": "middleCenter"}]}]}]})");
    loadSceneFile(engine, dir.path() / "scenes/ui.json");

    Camera* cam = mainCamera(engine);
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
    EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::Solid);
    // No frame has run yet, so the sound source must have started its clip during the load itself.
    EXPECT_EQ(engine.system<SoundSystem>()->startedClips(), (std::vector<std::string>{"theme"}));

    GameObject* next = engine.find("Canvas/Next");
    ASSERT_NE(next, nullptr);
    // The file asks for 1.5, and the fill amount is limited to 1.
    EXPECT_FLOAT_EQ(next->get<UiImage>()->fillAmount(), 1.0f);
    EXPECT_EQ(next->get<UiImage>()->fillMethod, UiImage::FillMethod::Horizontal);
    EXPECT_EQ(next->get<UiImage>()->imageType, UiImage::Type::Filled);
    EXPECT_EQ(engine.find("Canvas/Title")->get<UiText>()->text, "Level 1");

    // The button's placement is its object's: the image is clicked where the button was placed.
    Input::of(engine).queuePointerMove({640 + 140, 360});
    Input::of(engine).queuePointerButton(true);
    engine.frame();
    // Press and release go into separate frames, which makes one full click. It runs both bindings
    // in turn, so the count is 1 + 10 = 11.
    Input::of(engine).queuePointerButton(false);
    engine.frame();
    EXPECT_EQ(engine.find("Main Camera")->get<Counter>()->count, 11);
}

TEST_F(ComponentModelTest, BadButtonBindingsInAFileNameTheFieldAndWhatIsWrong) {
    struct Case {
        const char* binding;
        const char* message;
    };
    // Each row breaks one thing in the binding, and the last one is well formed but names an
    // object that does not exist. The message must lead to the place in the file, so it has to
    // name the file, the object and the field besides the fault.
    const std::vector<Case> cases = {
        {R"("Main")", "expected a binding"},
        {R"({"target": "Main", "behaviour": "Counter"})", "a binding without \"op\""},
        {R"({"target": "Main", "op": "Hit"})", "a binding without \"behaviour\""},
        {R"({"target": "Main", "behaviour": "Counter", "op": "Hit", "when": 1})", "the unknown key \"when\""},
        {R"({"target": "Main", "behaviour": "Counter", "op": "Hit", "arg": [1]})", "\"arg\": a number"},
        {R"({"target": "Nowhere", "behaviour": "Counter", "op": "Hit"})", "Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        const auto file = dir.write("scenes/bad.json", std::string(R"({"objects": [{"name": "Main"},
            {"name": "Button", "components": [{"type": "UiButton", "onClick": [)") + c.binding + "]}]}]}");
        try {
            loadSceneFile(engine, file);
            // Reached only when the load did not throw, which would mean that the bad binding was
            // accepted.
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("bad.json"), std::string::npos) << m;
            EXPECT_NE(m.find("Button"), std::string::npos) << m;
            EXPECT_NE(m.find("onClick"), std::string::npos) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
        // Gives the next row an empty scene, so that no Main or Button of this row can answer its
        // lookups.
        engine.clearScene();
    }
}

TEST_F(ComponentModelTest, CopiedButtonsCallTheCopyOfATargetInsideTheCopy) {
    GameObject& dialog = engine.createObject("Dialog");
    Counter& own = dialog.add<Counter>();
    Counter& outside = engine.createObject("Outside").add<Counter>();
    UiButton& ok = engine.createObject("Ok", &dialog).add<UiButton>();
    // One binding points inside the dialog that is about to be copied and one outside it. Only the
    // first may be redirected to the copy.
    ok.onClick = {{&dialog, "Counter", "Hit", {}}, {&outside.object(), "Counter", "Hit", {}}};

    GameObject& copy = engine.instantiate(dialog);
    UiButton* copiedOk = copy.findChild("Ok")->get<UiButton>();
    ASSERT_NE(copiedOk, nullptr);
    EXPECT_EQ(copiedOk->onClick[0].target.get(), &copy);
    EXPECT_EQ(copiedOk->onClick[1].target.get(), &outside.object());
    copiedOk->press();
    copiedOk->release();
    EXPECT_EQ(copy.get<Counter>()->count, 1);
    // The original dialog's counter stays at zero, which shows that the copied button no longer
    // calls back into the dialog it came from.
    EXPECT_EQ(own.count, 0);
    EXPECT_EQ(outside.count, 1);
}

TEST_F(ComponentModelTest, MainCameraIsTheFirstLiveCameraOnAMainCameraObject) {
    // The untagged camera and the disabled one are created first, so a lookup that ignored the tag
    // or the enabled state would return one of them. With Main switched off the answer is null,
    // not one of these as a substitute.
    Camera& untagged = engine.createObject("Side").add<Camera>();
    GameObject& off = engine.createObject("Off");
    off.tag = "MainCamera";
    off.add<Camera>().setEnabled(false);
    GameObject& main = engine.createObject("Main");
    main.tag = "MainCamera";
    Camera& cam = main.add<Camera>();
    EXPECT_EQ(mainCamera(engine), &cam);
    main.setActive(false);
    EXPECT_EQ(mainCamera(engine), nullptr);
    (void)untagged;
}

TEST_F(ComponentModelTest, CameraSeesAlongItsForwardWithUpOnScreenUp) {
    GameObject& o = engine.createObject("Cam");
    Camera& cam = o.add<Camera>();
    // The camera stands at the origin and looks along +z. A point straight ahead lands in the
    // middle of the screen, and the returned z is its distance along the view direction.
    const Vec3 centre = cam.worldToScreenPoint(engine, {0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    const Vec3 rightUp = cam.worldToScreenPoint(engine, {1, 1, 10});
    EXPECT_GT(rightUp.x, 640);
    // Screen y grows downwards, so a point above the axis has a smaller y than the middle.
    EXPECT_LT(rightUp.y, 360);

    // Turned right by 90°, it looks along +x.
    o.setEulerAngles({0, 90, 0});
    const Camera::Ray ray = cam.screenPointToRay(engine, {640, 360});
    EXPECT_NEAR(ray.direction.x, 1, 1e-4);
    // The ray starts on the near plane, not at the camera's own position, so its origin lies
    // nearClip ahead along +x.
    EXPECT_NEAR(ray.origin.x, cam.nearClip, 1e-4);
    const Vec3 p = cam.worldToScreenPoint(engine, {10, 0, 0});
    EXPECT_NEAR(p.x, 640, 1e-2);
}

TEST_F(ComponentModelTest, AnimationPlaysClipsByNameForTheirLength) {
    GameObject& o = engine.createObject("OUTER");
    o.setActive(false);
    Animation& a = o.add<Animation>();
    a.clips = {"open", "close"};
    // Lengths are matched to clips by index. There is one for "open" and none for "close", so
    // "close" falls back to one second.
    a.lengths = {0.5f};
    a.clip = "open";
    o.setActive(true); // plays the default clip
    EXPECT_TRUE(a.isPlaying("open"));
    EXPECT_EQ(a.lastPlayed, "open");
    frames(31);
    EXPECT_FALSE(a.isPlaying());

    a.play("close"); // no length given: one second
    // 59 frames are about 0.98 s, just short of the end, and two more make about 1.02 s.
    frames(59);
    EXPECT_TRUE(a.isPlaying("close"));
    EXPECT_FALSE(a.isPlaying("open"));
    frames(2);
    EXPECT_FALSE(a.isPlaying("close"));

    // An unknown name is logged and otherwise ignored, so lastPlayed keeps the clip before it.
    a.play("spin");
    EXPECT_EQ(a.lastPlayed, "close");
    EXPECT_TRUE(log.contains("Animation on OUTER: no clip named \"spin\""));
    EXPECT_TRUE(engine.callOp(a, "Play", std::string("close")));
    EXPECT_TRUE(a.isPlaying("close"));
    a.setEnabled(false);
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(ComponentModelTest, GuiDrawingsAreKeptOnceAFrameFromTheRepaintEvent) {
    engine.resources().addTexture({"cross", 32, 32, {}});
    Overlay& overlay = engine.createObject("Hud").add<Overlay>();
    overlay.texture = engine.resources().texture("cross");
    // The overlay draws in every GUI event, so with the extra event it draws more than once this
    // frame. Keeping all of those drawings would leave doubled quads.
    Input::of(engine).queueKey("Space", true); // an input event: one more GUI event this frame
    engine.frame();
    const auto& quads = engine.system<GuiSystem>()->draw().quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture->name, "cross");
    EXPECT_EQ(quads[0].pixels, (Rect{10, 20, 30, 40}));
    EXPECT_EQ(quads[0].color, (Color{1, 0, 0, 1}));

    overlay.setEnabled(false);
    // The list is built anew in each frame, so nothing of the disabled overlay lingers from the
    // frame before.
    engine.frame();
    EXPECT_TRUE(engine.system<GuiSystem>()->draw().quads().empty());
}

} // namespace
} // namespace sc::test
