// Draws into a real window (Xvfb with Mesa's software renderer in CI, through
// scripts/with-xvfb.sh) and checks the pixels. Without a display these tests skip, unless
// STILTCAR_REQUIRE_DISPLAY is set, as the CI wrapper does, so that a broken display cannot
// pass unseen.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "platform/app/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GrantedWindowSize.h"
#include "platform/core/Engine.h"
#include "platform/ui/GuiSystem.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/audio/ProceduralSounds.h"
#include "platform/render/ProceduralAssets.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/app/WindowFrameDriver.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(STILTCAR_SOURCE_ASSETS) / "render-test";

class Clicks : public Behaviour {
public:
    int clicks = 0;
    void click() { ++clicks; }
};

bool displayRequired() {
    const char* v = std::getenv("STILTCAR_REQUIRE_DISPLAY");
    return v && *v && std::string(v) != "0";
}

// Channels 0..1, compared with a tolerance of about 8 levels in 255.
::testing::AssertionResult near(Color got, Color want, float tolerance = 0.035f) {
    if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance && std::fabs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "found (" << got.r << ", " << got.g << ", " << got.b << "), expected ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        scratch = fs::temp_directory_path() / ("stiltcar-render-" + std::to_string(rd()));
        fs::create_directories(scratch);
        // As a software renderer on a machine of many cores draws, whatever this one has.
        start(GlRenderer::Quality::Low);
    }

    void start(GlRenderer::Quality quality) {
        WindowFrameDriver::Options o;
        o.window.vsync = false;
        o.window.msaa = 0; // plain pixels at edges
        o.sound = false;
        o.dataDir = scratch;
        o.rendering.quality = quality;
        try {
            driver = std::make_unique<WindowFrameDriver>(o);
        } catch (const WindowError& e) {
            if (displayRequired()) FAIL() << e.what();
            GTEST_SKIP() << e.what();
        }
        log.setEcho(false);
        engine = std::make_unique<Engine>(log);
        installPlatform(*engine);
        engine->targetFrameRate = 0; // as fast as it goes
        engine->types().type<Clicks>("Clicks").op("Click", &Clicks::click);
    }

    void restart(GlRenderer::Quality quality) {
        engine.reset();
        driver.reset();
        start(quality);
    }

    void TearDown() override {
        engine.reset(); // before the window: the renderer needs its GL context
        driver.reset();
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }

    void loadFixture() {
        engine->setAssetRoot(kFixture);
        engine->resources().load(kFixture);
        ProceduralAssets::addBuiltins(engine->resources());
        ProceduralSounds::addBuiltins(engine->resources());
        engine->setBuildList(loadBuildList(kFixture / "scenes" / "build-list.json", kFixture));
        engine->loadSceneNow(0);
    }

    // The fixture's red box on a floor, seen from behind and above, with the sun from the left
    // and down at 45 degrees, so the box's shadow falls on its right. Returns the camera.
    GameObject* loadBoxInTheSun() {
        loadFixture();
        engine->createObject("Floor").add<MeshRenderer>().mesh = "plane";
        GameObject* cam = engine->findAny("Main Camera");
        cam->setPosition({0, 4, -6});
        cam->setEulerAngles({30, 0, 0});
        engine->findAny("Sun")->setEulerAngles({45, 90, 0});
        return cam;
    }

    // A spot lamp at `at` shining straight down.
    Light& addDownSpot(const char* name, Vec3 at, float range, float angle) {
        GameObject& lamp = engine->createObject(name);
        lamp.setPosition(at);
        lamp.setEulerAngles({90, 0, 0});
        Light& spot = lamp.add<Light>();
        spot.lightType = Light::Type::Spot;
        spot.range = range;
        spot.spotAngle = angle;
        spot.intensity = 2;
        return spot;
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(driver->frame(*engine));
    }

    // The next frame, through the play script's screenshot path and back from the PNG.
    Image shot() {
        const fs::path file = scratch / "shot.png";
        std::error_code ec;
        fs::remove(file, ec);
        EXPECT_EQ(driver->screenshotWriter()(file), "");
        frames();
        std::string why;
        auto img = loadPicture(file, &why);
        EXPECT_TRUE(img) << why;
        return img ? *img : Image();
    }

    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
            e.motion.windowID = SDL_GetWindowID(driver->window().sdl());
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x, e.button.y = y;
            e.button.windowID = SDL_GetWindowID(driver->window().sdl());
        }
        SDL_PushEvent(&e);
    }

    void keyEvent(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.windowID = SDL_GetWindowID(driver->window().sdl());
        SDL_PushEvent(&e);
    }

    fs::path scratch;
    Log log;
    std::unique_ptr<WindowFrameDriver> driver; // declared before the engine, so it goes after it
    std::unique_ptr<Engine> engine;
};

// The fixture: the button's design rectangle is x 300..500, y 40..100; at 1280 × 720 the design
// screen is scaled by 1.5 and centred, so the button covers pixels x 490..790, y 570..660.
constexpr int kButtonX = 640, kButtonY = 615;

TEST_F(RenderTest, RedBoxInTheMiddleOnABlueSky) {
    loadFixture();
    ASSERT_EQ(engine->screenWidth(), 1280);
    const Image img = shot();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    const Color middle = img.pixel(640, 300);
    EXPECT_GT(middle.r, 0.45f);
    EXPECT_LT(middle.g, 0.2f);
    EXPECT_LT(middle.b, 0.2f);
    EXPECT_TRUE(near(img.pixel(4, 4), {0.2f, 0.4f, 0.9f}));
    EXPECT_TRUE(near(img.pixel(1275, 4), {0.2f, 0.4f, 0.9f}));
    EXPECT_EQ(driver->renderer().stats().meshes, 1);
    EXPECT_EQ(driver->renderer().stats().cameras, 1);
}

TEST_F(RenderTest, FacesTurnedToTheSunAreBrighterAndTheBoxCastsItsShadow) {
    GameObject* cam = loadBoxInTheSun();
    const Image img = shot();
    const Camera& c = *cam->get<Camera>();
    auto at = [&](Vec3 world) {
        const Vec3 p = c.worldToScreenPoint(*engine, world);
        return img.pixel(int(p.x), int(p.y));
    };
    auto sum = [](Color k) { return k.r + k.g + k.b; };
    const Color top = at({0, 1.5f, 0}), front = at({0, 1, -0.5f});
    EXPECT_GT(top.r, front.r + 0.1f) << "front " << front.r << ", top " << top.r;
    EXPECT_LT(top.g, 0.3f); // still red
    const Color shadowed = at({1.2f, 0, 0}), lit = at({-1.2f, 0, 0});
    EXPECT_LT(sum(shadowed), 0.8f * sum(lit)) << "shadowed " << sum(shadowed) << ", lit " << sum(lit);

    // Without shadows from the light, both sides of the floor look the same.
    engine->findAny("Sun")->get<Light>()->shadows = false;
    const Image flat = shot();
    const Vec3 p1 = c.worldToScreenPoint(*engine, {1.2f, 0, 0}), p2 = c.worldToScreenPoint(*engine, {-1.2f, 0, 0});
    EXPECT_TRUE(near(flat.pixel(int(p1.x), int(p1.y)), flat.pixel(int(p2.x), int(p2.y)), 0.02f));
}

// The cheapest look, as a software renderer on two cores gets it: the view drawn at half the
// window's size and stretched over all of it, no shadows, and lamps still lighting their pools.
TEST_F(RenderTest, TheLowestQualityDrawsAHalfSizeViewWithoutShadowsAndLampsStillLight) {
    restart(GlRenderer::Quality::Lowest);
    if (!driver) return;
    const GlRenderer::Settings& s = driver->renderer().settings();
    EXPECT_EQ(s.quality, GlRenderer::Quality::Lowest);
    EXPECT_FLOAT_EQ(s.renderScale, 0.5f);
    EXPECT_FALSE(s.shadows);
    GameObject* cam = loadBoxInTheSun();
    engine->findAny("Sun")->get<Light>()->intensity = 0.3f;
    addDownSpot("Lamp", {-2, 3, 1}, 6, 40);
    const Image img = shot();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    const Camera& c = *cam->get<Camera>();
    auto at = [&](Vec3 world) {
        const Vec3 p = c.worldToScreenPoint(*engine, world);
        return img.pixel(int(p.x), int(p.y));
    };
    auto sum = [](Color k) { return k.r + k.g + k.b; };
    const Color box = at({0, 1.5f, 0});
    EXPECT_GT(box.r, box.g + 0.1f) << "the red box is drawn";
    EXPECT_TRUE(near(at({1.2f, 0, 0}), at({1.2f, 0, -1.5f}), 0.02f)) << "where the box's shadow would fall looks as the floor beside it";
    EXPECT_GT(sum(at({-2, 0, 1})), sum(at({2, 0, 2.5f})) + 0.5f) << "the lamp's pool is brighter than the floor out of its reach";
    // The stretched view covers the window to its corners: the sky in both.
    EXPECT_GT(sum(img.pixel(2, 2)), 0.5f);
    EXPECT_TRUE(near(img.pixel(2, 2), img.pixel(1277, 2), 0.03f));
    // Each of the view's pixels is a square of four in the window, not blended with the next
    // (above the fixture's button).
    int blended = 0;
    for (int y = 0; y + 1 < 540; y += 2)
        for (int x = 0; x + 1 < img.width; x += 2) {
            const Color k = img.pixel(x, y);
            if (!near(k, img.pixel(x + 1, y), 0.001f) || !near(k, img.pixel(x, y + 1), 0.001f) || !near(k, img.pixel(x + 1, y + 1), 0.001f))
                ++blended;
        }
    EXPECT_EQ(blended, 0);
}

TEST_F(RenderTest, MaterialsShowTheirColourTextureEmissionAndTransparency) {
    struct Case {
        const char* what;
        Material material;
        std::function<bool(Color)> looks;
    };
    auto m = [](Color c, std::string texture = "", bool glow = false, Color emission = {0, 0, 0, 1}) {
        Material out;
        out.name = "Look";
        out.color = c;
        out.mainTexture = std::move(texture);
        if (glow) out.keywords.insert("_EMISSION");
        out.emissionColor = emission;
        return out;
    };
    const std::vector<Case> cases = {
        // Lit by the sky's ambient light only: darker than its colour, still red.
        {"plain", m({0.9f, 0.1f, 0.1f, 1}), [](Color c) { return c.r > 0.3f && c.r < 0.7f && c.g < 0.1f; }},
        {"glowing", m({0.9f, 0.1f, 0.1f, 1}, "", true, {0, 0.8f, 0, 1}), [](Color c) { return c.g > 0.75f; }},
        {"emission colour without the keyword", m({0.9f, 0.1f, 0.1f, 1}, "", false, {0, 0.8f, 0, 1}),
         [](Color c) { return c.g < 0.1f; }},
        {"textured", m({1, 1, 1, 1}, "Stripes"), [](Color c) { return c.g > c.r + 0.2f; }},
        {"half transparent over the blue sky", m({0.9f, 0.1f, 0.1f, 0.5f}), [](Color c) { return c.r > 0.2f && c.b > 0.4f; }},
    };
    engine->resources().addTexture({"Stripes", 8, 8, {{"kind", "solid"}, {"color", {0.1, 0.9, 0.1}}}});
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0.2f, 0.4f, 0.9f, 1};
    cam.setPosition({0, 0, -3});
    MeshRenderer& box = engine->createObject("Box").add<MeshRenderer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.materials = {std::make_shared<Material>(c.material)};
        const Color middle = shot().pixel(640, 360);
        EXPECT_TRUE(c.looks(middle)) << middle.r << ", " << middle.g << ", " << middle.b;
    }
}

// A spot light pointing down makes a pool on a floor lit otherwise only by the sky; a point light
// out of its range lights nothing.
TEST_F(RenderTest, ALitSpotIsBrighterThanItsSurroundings) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0, 0, 0, 1};
    cam.get<Camera>()->clearFlags = Camera::ClearFlags::Solid;
    cam.setPosition({0, 8, -8});
    cam.setEulerAngles({45, 0, 0});
    engine->createObject("Floor").add<MeshRenderer>().mesh = "plane";
    addDownSpot("Lamp", {2, 3, 0}, 6, 40);
    GameObject& far = engine->createObject("Far lamp");
    far.setPosition({-3, 20, 0});
    Light& point = far.add<Light>();
    point.range = 5; // ends well above the floor
    point.intensity = 5;
    const Image img = shot();
    const Camera& c = *cam.get<Camera>();
    auto at = [&](Vec3 world) {
        const Vec3 p = c.worldToScreenPoint(*engine, world);
        return img.pixel(int(p.x), int(p.y));
    };
    auto sum = [](Color k) { return k.r + k.g + k.b; };
    const Color pool = at({2, 0, 0}), beside = at({-2, 0, 0}), edge = at({2, 0, 3.5f});
    EXPECT_GT(sum(pool), sum(beside) + 0.6f) << "pool " << sum(pool) << ", beside " << sum(beside);
    EXPECT_GT(sum(pool), sum(edge) + 0.3f) << "outside the cone " << sum(edge);
    EXPECT_TRUE(near(at({-3, 0, 0}), beside, 0.02f)) << "the far point light reaches nothing";
}

// A row of spot lamps over a floor laid in two long pieces, one of them turned: every lamp
// lights its pool, those over a piece's far end too, and the floor between the pools is left
// as the sky lights it. A small crate in a pool is lit as well; one between the pools is not.
TEST_F(RenderTest, EveryLampOfARowLightsItsPoolOnTheFloorPiecesUnderIt) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0, 0, 0, 1};
    cam.get<Camera>()->clearFlags = Camera::ClearFlags::Solid;
    cam.setPosition({0, 20, 0});
    cam.setEulerAngles({90, 0, 0}); // down
    GameObject& west = engine->createObject("West floor");
    west.setPosition({-6, 0, 0});
    west.setLocalScale({1.2f, 1, 0.4f}); // 12 m along x
    west.add<MeshRenderer>().mesh = "plane";
    GameObject& east = engine->createObject("East floor");
    east.setPosition({6, 0, 0});
    east.setEulerAngles({0, 90, 0});
    east.setLocalScale({0.4f, 1, 1.2f}); // 12 m along x once turned
    east.add<MeshRenderer>().mesh = "plane";
    for (float x : {2.0f, 4.0f}) {
        GameObject& crate = engine->createObject("Crate");
        crate.setPosition({x, 0.25f, 0.5f});
        crate.setLocalScale({0.5f, 0.5f, 0.5f});
        crate.add<MeshRenderer>();
    }
    const float lampsAt[] = {-10, -6, -2, 2, 6, 10};
    for (float x : lampsAt) addDownSpot("Lamp", {x, 2, 0}, 4, 60);
    const Image img = shot();
    const Camera& c = *cam.get<Camera>();
    auto sum = [&](Vec3 world) {
        const Vec3 p = c.worldToScreenPoint(*engine, world);
        const Color k = img.pixel(int(p.x), int(p.y));
        return k.r + k.g + k.b;
    };
    const float between = sum({-8, 0, 0});
    EXPECT_GT(between, 0.05f) << "the floor is drawn";
    for (float x : {-4.0f, 0.0f, 4.0f, 8.0f}) EXPECT_NEAR(sum({x, 0, 0}), between, 0.03f) << "between the pools at x " << x;
    for (float x : lampsAt) EXPECT_GT(sum({x, 0, 0}), between + 0.5f) << "the pool under the lamp at x " << x;
    EXPECT_GT(sum({2, 0.5f, 0.5f}), sum({4, 0.5f, 0.5f}) + 0.5f) << "the crate in the pool against the one beside it";
}

// The game's street lamp, lit as a dusk level lights it: the road under its head is brighter
// than the road beside it, and it is the lamp that does it. The low sun dims the whole scene.
TEST_F(RenderTest, AStreetLampLightsTheRoadUnderItsHeadAtDusk) {
    const fs::path assets = fs::path(STILTCAR_SOURCE_ASSETS);
    engine->resources().load(assets);
    ProceduralAssets::addBuiltins(engine->resources());
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0.16f, 0.14f, 0.30f, 1};
    cam.setPosition({1.5f, 9, -9});
    cam.setEulerAngles({40, 0, 0});
    GameObject& sunObject = engine->createObject("Sun");
    sunObject.setEulerAngles({50, 30, 0});
    Light& sun = sunObject.add<Light>();
    sun.lightType = Light::Type::Directional;
    GameObject& floor = engine->createObject("Road");
    floor.setLocalScale({40, 1, 40});
    floor.add<MeshRenderer>().mesh = "plane";
    GameObject& lamp = engine->instantiate(loadTemplateFile(*engine, assets / "templates" / "StreetLamp.json"), Vec3(0.0f),
                                           Quat(1, 0, 0, 0));
    GameObject* bulb = nullptr;
    for (auto& ch : lamp.children())
        if (ch->name == "LampLight") bulb = ch.get();
    ASSERT_TRUE(bulb && bulb->get<Light>());
    Light& light = *bulb->get<Light>();
    EXPECT_FALSE(light.enabled()) << "off in daylight levels";

    const Camera& c = *cam.get<Camera>();
    auto brightness = [&](const Image& img, Vec3 world) {
        const Vec3 p = c.worldToScreenPoint(*engine, world);
        const Color k = img.pixel(int(p.x), int(p.y));
        return k.r + k.g + k.b;
    };
    const Vec3 underHead{1.45f, 0, -1}, beside{-5, 0, -1};
    sun.intensity = 1.1f;
    const Image day = shot();
    sun.intensity = 0.35f;
    light.setEnabled(true);
    const Image dusk = shot();
    light.setEnabled(false);
    const Image unlit = shot();

    EXPECT_GT(brightness(dusk, underHead), brightness(dusk, beside) + 0.5f)
        << "pool " << brightness(dusk, underHead) << ", beside " << brightness(dusk, beside);
    EXPECT_LT(brightness(unlit, underHead), brightness(unlit, beside) + 0.15f) << "no pool without the lamp";
    EXPECT_LT(brightness(dusk, beside), brightness(day, beside) - 0.4f) << "dusk is darker than day";
}

// Sparks add their light: a burst over a dark scene shows bright dots, and none before it.
TEST_F(RenderTest, ASparkBurstShowsBrightDotsOverADarkScene) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0.05f, 0.05f, 0.05f, 1};
    cam.get<Camera>()->clearFlags = Camera::ClearFlags::Solid;
    cam.setPosition({0, 1, -4});
    GameObject& hit = engine->createObject("Sparks");
    hit.setPosition({0, 1, 0});
    hit.setActive(false);
    ParticleEmitter& e = hit.add<ParticleEmitter>();
    e.playOnAwake = false;
    e.additive = true;
    e.color = {1, 0.8f, 0.3f, 1};
    e.size = 0.3f;
    e.lifetime = 1;
    e.speed = 0.3f;
    hit.setActive(true);
    engine->targetFrameRate = 60; // the sparks have faded in by the picture, whatever the machine's speed
    auto bright = [](const Image& img) {
        int n = 0;
        for (int y = 0; y < img.height; y += 2)
            for (int x = 0; x < img.width; x += 2) n += img.pixel(x, y).r > 0.5f;
        return n;
    };
    EXPECT_EQ(bright(shot()), 0);
    e.emit(40);
    frames(10);
    EXPECT_GT(bright(shot()), 20);
    EXPECT_EQ(driver->renderer().stats().particles, 40);
}

// Far things fade into the haze at the horizon, which is where the sky's colour starts, so
// nothing ends against the sky at the far plane.
TEST_F(RenderTest, FogBlendsTowardTheSkyColour) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0.2f, 0.4f, 0.9f, 1};
    Material red;
    red.name = "Red";
    red.color = {0.9f, 0.1f, 0.1f, 1};
    const auto m = std::make_shared<Material>(red);
    GameObject& nearBox = engine->createObject("Near");
    nearBox.setPosition({-3, 0, 12});
    nearBox.add<MeshRenderer>().materials = {m};
    GameObject& farBox = engine->createObject("Far");
    const float fogEnd = driver->renderer().settings().fogEnd;
    farBox.setPosition({60, 0, fogEnd + 40});
    farBox.setLocalScale({40, 40, 40});
    farBox.add<MeshRenderer>().materials = {m};
    const Image img = shot();
    const Camera& c = *cam.get<Camera>();
    const Vec3 f = c.worldToScreenPoint(*engine, farBox.position()), n = c.worldToScreenPoint(*engine, nearBox.position());
    const Color farPixel = img.pixel(int(f.x), int(f.y)), nearPixel = img.pixel(int(n.x), int(n.y));
    // The sky beside the far box, at the same height on the screen.
    const Color skyBeside = img.pixel(int(f.x) - 300, int(f.y));
    EXPECT_TRUE(near(farPixel, skyBeside, 0.03f));
    EXPECT_GT(nearPixel.r, nearPixel.b + 0.2f) << "a near box keeps its colour";
    // The haze is lighter than the colour straight up.
    EXPECT_GT(skyBeside.r, img.pixel(640, 2).r + 0.1f);
}

// Past the fog's end a part is the fog's colour all over, like the haze behind it, and one under
// a pixel across shows nothing: both are left out; the view's counts say what was drawn.
TEST_F(RenderTest, PartsPastTheFogsEndOrUnderAPixelAcrossAreLeftOut) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0.2f, 0.4f, 0.9f, 1};
    GameObject& box = engine->createObject("Box");
    box.add<MeshRenderer>();
    const float fogEnd = driver->renderer().settings().fogEnd;
    const float radius = 4 * std::sqrt(3.0f) / 2; // of a box 4 m on a side
    struct Case {
        const char* what;
        float z;
        Vec3 size;
        int drawn;
    };
    const std::vector<Case> cases = {
        {"just inside the fog's end", fogEnd + radius - 1, Vec3(4), 1},
        {"wholly past the fog's end", fogEnd + radius + 1, Vec3(4), 0},
        {"a few pixels across", 60, Vec3(0.2f), 1},
        {"under a pixel across", 60, Vec3(0.02f), 0},
        // Its sphere is a dozen pixels across, but the rod itself covers about a pixel.
        {"a thin rod a few pixels long", 60, {1, 0.02f, 0.02f}, 0},
        {"a longer, thicker pole", 60, {3, 0.05f, 0.05f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.setPosition({0, 0, c.z});
        box.setLocalScale(c.size);
        frames();
        EXPECT_EQ(driver->renderer().stats().instances, c.drawn);
    }
}

// Parts are left out before they are placed when no camera sees them: none of a parent's
// parts is lost that shows, wherever its parent is, however far it sticks out of it.
TEST_F(RenderTest, PartsOfAnUnseenParentThatShowAreStillDrawn) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0.2f, 0.4f, 0.9f, 1};
    cam.get<Camera>()->clearFlags = Camera::ClearFlags::Solid;
    Material red;
    red.name = "Red";
    red.color = {0.9f, 0.1f, 0.1f, 1};
    GameObject& car = engine->createObject("Car");
    GameObject& part = engine->createObject("Part");
    part.setParent(&car, false);
    part.add<MeshRenderer>().materials = {std::make_shared<Material>(red)};
    struct Case {
        const char* what;
        Vec3 parentAt, parentScale, partAt, partScale;
        int drawn;
    };
    const std::vector<Case> cases = {
        {"behind the camera with its parent", {0, 0, -20}, Vec3(1), {0, 0, 0}, Vec3(1), 0},
        {"its own offset from a parent behind the camera", {0, 0, -20}, Vec3(1), {0, 0, 30}, Vec3(1), 1},
        {"long, from a parent out to the side", {45, 0, 10}, Vec3(1), {0, 0, 0}, {100, 1, 1}, 1},
        {"offset by a scaled parent behind the camera", {0, 0, -20}, Vec3(10), {0, 0, 3}, Vec3(0.1f), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car.setPosition(c.parentAt);
        car.setLocalScale(c.parentScale);
        part.setLocalPosition(c.partAt);
        part.setLocalScale(c.partScale);
        const Image img = shot();
        EXPECT_EQ(driver->renderer().stats().instances, c.drawn);
        const Color middle = img.pixel(640, 360);
        EXPECT_EQ(middle.r > middle.b + 0.2f, c.drawn == 1) << middle.r << ", " << middle.g << ", " << middle.b;
    }
}

// A part out of the view still casts into it: it goes into the shadow map.
TEST_F(RenderTest, APartOutOfTheViewStillCastsItsShadowIntoIt) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>();
    cam.setPosition({0, 4, -6});
    cam.setEulerAngles({30, 0, 0}); // the view's top edge is level: nothing above 4 m in front shows
    GameObject& sun = engine->createObject("Sun");
    sun.setEulerAngles({90, 0, 0}); // straight down
    Light& light = sun.add<Light>();
    light.lightType = Light::Type::Directional;
    light.shadows = true;
    GameObject& floor = engine->createObject("Floor");
    floor.setLocalScale(Vec3(3));
    floor.add<MeshRenderer>().mesh = "plane";
    GameObject& roof = engine->createObject("Roof");
    roof.setPosition({0, 9, 2});
    roof.setLocalScale({3, 0.5f, 3});
    roof.add<MeshRenderer>();
    const Image img = shot();
    EXPECT_EQ(driver->renderer().stats().instances, 1) << "only the floor is in the view";
    const Camera& c = *cam.get<Camera>();
    auto at = [&](Vec3 world) {
        const Vec3 p = c.worldToScreenPoint(*engine, world);
        return img.pixel(int(p.x), int(p.y));
    };
    auto sum = [](Color k) { return k.r + k.g + k.b; };
    const Color under = at({0, 0, 2}), beside = at({4, 0, 2});
    EXPECT_LT(sum(under), 0.8f * sum(beside)) << "under " << sum(under) << ", beside " << sum(beside);
}

// Blended parts of one mesh go in one instanced draw, farthest first, as separate draws would:
// the nearer glass tints what shows through it, not the other way about.
TEST_F(RenderTest, OverlappingGlassInOneBatchBlendsFarthestFirst) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {1, 1, 1, 1};
    cam.get<Camera>()->clearFlags = Camera::ClearFlags::Solid;
    auto glass = [&](const char* name, Color color, float z, float side) {
        Material m;
        m.name = name;
        m.color = color;
        GameObject& o = engine->createObject(name);
        o.setPosition({0, 0, z});
        o.setLocalScale(Vec3(side));
        o.add<MeshRenderer>().materials = {std::make_shared<Material>(m)};
    };
    // The near one first, so that drawing in the order they were made would be wrong.
    glass("Blue", {0, 0, 1, 0.5f}, 3, 1);
    glass("Red", {1, 0, 0, 0.5f}, 6, 3);
    const Color middle = shot().pixel(640, 360);
    EXPECT_EQ(driver->renderer().stats().instances, 2);
    EXPECT_GT(middle.b, middle.r + 0.05f) << middle.r << ", " << middle.g << ", " << middle.b;
    EXPECT_GT(middle.r, middle.g + 0.05f) << "the red glass shows through the blue";
}

TEST_F(RenderTest, ATexturedRoadIsNotOneColourAndAPlainOneIs) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0.2f, 0.4f, 0.9f, 1};
    cam.setPosition({0, 6, -4});
    cam.setRotation(glm::angleAxis(glm::radians(50.0f), Vec3(1, 0, 0)));
    auto material = [](const char* texture) {
        Material m;
        m.name = texture;
        m.mainTexture = texture;
        return std::make_shared<Material>(m);
    };
    // Side by side: asphalt laid by the metre on the left, the same box untextured on the right.
    for (auto [x, tex] : {std::pair{-3.2f, "asphalt"}, std::pair{3.2f, ""}}) {
        GameObject& road = engine->createObject(tex);
        road.setPosition({x, 0, 10});
        road.setLocalScale({6, 0.1f, 40});
        road.add<MeshRenderer>().materials = {material(tex)};
    }
    const Image img = shot();
    auto spread = [&](int x0, int x1, int y) {
        float lo = 3, hi = 0;
        for (int x = x0; x < x1; ++x) {
            const Color p = img.pixel(x, y);
            lo = std::min(lo, p.r + p.g + p.b);
            hi = std::max(hi, p.r + p.g + p.b);
        }
        return (hi - lo) / 3;
    };
    EXPECT_GT(spread(420, 600, 420), 0.015f) << "asphalt has grain";
    EXPECT_LT(spread(700, 860, 420), 0.005f) << "an untextured box is flat";
}

// How many pixels differ by more than two levels in 255 in any channel.
int differingPixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > 2) {
                ++n;
                break;
            }
    return n;
}

TEST_F(RenderTest, ReadyingAndReloadingASceneLeaveItsPictureAsItWas) {
    loadFixture();
    frames(3);
    const Image first = shot();
    // Readying draws off screen and into the window's hidden buffer; the frame after it must
    // not show any of that, nor any state it left behind.
    driver->renderer().prepare(*engine);
    EXPECT_EQ(differingPixels(first, shot()), 0) << "the frame after readying";
    // The same scene again: its meshes, pictures and programs are found made, not made anew.
    engine->loadSceneNow(0);
    frames(2);
    EXPECT_EQ(differingPixels(first, shot()), 0) << "the scene loaded a second time";
}

// A HUD of plain, textured, overlapping half-transparent, filled and text shapes, and a quad of
// the GUI pass, over a plain view: a view that looks the same at any render scale.
class GuiSquare : public Behaviour {
public:
    void onGui() override { drawTexture(engine(), {900, 80, 120, 120}, engine().resources().texture("white"), {1, 0, 1, 0.5f}, 30, {960, 140}); }
};

void buildHud(Engine& e) {
    e.types().type<GuiSquare>("GuiSquare");
    ProceduralAssets::addBuiltins(e.resources());
    Camera& cam = e.createObject("Camera").add<Camera>();
    cam.clearFlags = Camera::ClearFlags::Solid;
    cam.backgroundColor = {0.3f, 0.45f, 0.6f, 1};
    auto image = [&](const char* name, Vec2 at, Vec2 size, Color c) -> UiImage& {
        UiImage& img = e.createObject(name).add<UiImage>();
        img.setAnchoredPosition(at);
        img.setSize(size);
        img.color = c;
        return img;
    };
    image("Panel", {-200, 100}, {300, 160}, {0.1f, 0.1f, 0.1f, 0.6f});
    image("Glass", {-120, 60}, {200, 120}, {1, 0.8f, 0.2f, 0.5f});
    image("Checker", {200, -60}, {240, 240}, {1, 1, 1, 0.8f}).sprite =
        std::make_shared<const Texture>(Texture{"bigChecker", 32, 32, {{"kind", "checker"}}});
    UiImage& gauge = image("Gauge", {-200, -120}, {160, 160}, {0.2f, 1, 0.4f, 0.9f});
    gauge.imageType = UiImage::Type::Filled;
    gauge.fillMethod = UiImage::FillMethod::Radial360;
    gauge.setFillAmount(0.9f);
    UiText& t = e.createObject("Label").add<UiText>();
    t.setAnchoredPosition({-150, 100});
    t.setSize({300, 80});
    t.text = "SPEED 88";
    t.fontSize = 40;
    t.color = {1, 1, 1, 0.9f};
    t.alignment = UiText::Alignment::MiddleCenter;
    e.createObject("GUI").add<GuiSquare>();
}

// At a scaled render the HUD is drawn into a picture of its own and laid over the stretched view
// in one pass; it must look as when its shapes are blended straight over the view, as they are
// at full scale.
TEST_F(RenderTest, TheHudLaidOverAScaledViewLooksAsWhenDrawnStraightOverIt) {
    restart(GlRenderer::Quality::High);
    if (!driver) return;
    ASSERT_GE(driver->renderer().settings().renderScale, 0.999f);
    buildHud(*engine);
    frames(2);
    const Image straight = shot();
    restart(GlRenderer::Quality::Low);
    if (!driver) return;
    ASSERT_LT(driver->renderer().settings().renderScale, 0.999f);
    buildHud(*engine);
    frames(2);
    const Image laid = shot();
    EXPECT_EQ(differingPixels(straight, laid), 0);
    // And the HUD is there at all: the panel darkens the view, the glass is yellowish.
    const Rect panel = engine->findAny("Panel")->get<UiImage>()->screenRect(*engine);
    EXPECT_LT(laid.pixel(int(panel.x) + 4, int(panel.y) + 4).b, 0.4f);
}

// The HUD picture is drawn again only where its shapes changed; whatever changed shows in the
// very next frame, and that frame looks as one drawn whole.
TEST_F(RenderTest, AHudChangeShowsInTheVeryNextFrame) {
    struct Case {
        const char* what;
        std::function<void(Engine&)> change;
        std::function<bool(const Image&, Engine&)> shows;
    };
    auto rectOf = [](Engine& e, const char* name) { return e.findAny(name)->get<UiImage>()->screenRect(e); };
    auto at = [](const Image& img, Vec2 p) { return img.pixel(int(p.x), int(p.y)); };
    const Color sky{0.3f, 0.45f, 0.6f, 1};
    const std::vector<Case> cases = {
        {"a colour", [](Engine& e) { e.findAny("Checker")->get<UiImage>()->color = {1, 0, 0, 1}; },
         [&](const Image& img, Engine& e) { const Color c = at(img, rectOf(e, "Checker").center()); return c.r > 0.7f && c.g < 0.2f; }},
        {"a text", [](Engine& e) { e.findAny("Label")->get<UiText>()->text = "SPEED 12"; }, nullptr},
        {"a move",
         [](Engine& e) { e.findAny("Checker")->get<UiImage>()->setAnchoredPosition({200, 100}); },
         [&](const Image& img, Engine& e) {
             const Rect r = rectOf(e, "Checker");
             // Its old place, below the new one, shows the view again.
             return near(at(img, {r.center().x, r.yMax() + 100}), sky) && at(img, r.center()).r > 0.7f;
         }},
        {"a fill", [](Engine& e) { e.findAny("Gauge")->get<UiImage>()->setFillAmount(0.1f); },
         [&](const Image& img, Engine& e) {
             const Rect r = rectOf(e, "Gauge");
             return near(at(img, {r.x + r.width * 0.25f, r.y + r.height * 0.75f}), sky); // bottom left, past the fill
         }},
        {"one hidden", [](Engine& e) { e.findAny("Glass")->setActive(false); },
         [&](const Image& img, Engine& e) {
             const Rect r = rectOf(e, "Glass");
             return near(at(img, {r.center().x + 20, r.yMax() - 4}), sky); // below the panel
         }},
        // A shape with a picture of its own, among others: the list of runs grows and shrinks.
        {"a picture hidden", [](Engine& e) { e.findAny("Checker")->setActive(false); },
         [&](const Image& img, Engine& e) { return near(at(img, rectOf(e, "Checker").center()), sky); }},
        {"a picture shown again", [](Engine& e) { e.findAny("Checker")->setActive(true); },
         [&](const Image& img, Engine& e) { return at(img, rectOf(e, "Checker").center()).r > 0.7f; }},
    };
    buildHud(*engine);
    frames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image before = shot();
        c.change(*engine);
        const Image next = shot();
        EXPECT_GT(differingPixels(before, next), 0) << "the change shows";
        // Around the change only, also where a shape came or went among the others.
        EXPECT_LT(driver->renderer().stats().hudPixels, engine->screenWidth() * engine->screenHeight() / 2);
        if (c.shows) {
            EXPECT_TRUE(c.shows(next, *engine));
        }
        // Readying forgets what the HUD picture holds: the frame after it draws the HUD whole.
        driver->renderer().prepare(*engine);
        EXPECT_EQ(differingPixels(next, shot()), 0) << "as drawn whole";
    }
}

TEST_F(RenderTest, ASmallPictureShowsTheMeanOfItsPixels) {
    // The 64-pixel checker of light and lighter squares drawn a few pixels across is read from
    // its smallest levels, each the mean of the squares, on every pixel; a texture missing its
    // levels would draw black, one without them the squares' own colours.
    engine->createObject("Camera").add<Camera>().backgroundColor = {0, 0, 0, 1};
    UiImage& img = engine->createObject("Dot").add<UiImage>();
    img.sprite = std::make_shared<const Texture>(Texture{"tinyChecker", 64, 64, {{"kind", "checker"}}});
    img.setSize({2, 2});
    const Rect r = img.screenRect(*engine);
    ASSERT_LE(r.width, 4.0f);
    const Image pic = shot();
    const Color p = pic.pixel(int(r.center().x), int(r.center().y));
    EXPECT_TRUE(near(p, {0.875f, 0.875f, 0.875f}, 0.03f));
}

TEST_F(RenderTest, UnknownMeshIsDrawnAsABoxAndNamedOnce) {
    engine->createObject("Camera").add<Camera>().backgroundColor = {0, 0, 0, 1};
    engine->findAny("Camera")->setPosition({0, 0, -3});
    engine->createObject("Kettle").add<MeshRenderer>().mesh = "teapot";
    frames(3);
    const Color middle = shot().pixel(640, 360);
    EXPECT_GT(middle.r, 0.2f) << "a white box in the ambient light";
    int told = 0;
    for (const std::string& line : log.lines()) told += line.find("Kettle: MeshRenderer: no mesh named \"teapot\"") != std::string::npos;
    EXPECT_EQ(told, 1);
}

// A renderer keeps a note of its mesh between frames; a new name is drawn from the next frame.
TEST_F(RenderTest, AMeshNameChangedInPlayDrawsTheNewShape) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0, 0, 0, 1};
    cam.get<Camera>()->clearFlags = Camera::ClearFlags::Solid;
    cam.setPosition({0, 0, -3});
    Material red;
    red.name = "Red";
    red.color = {0.9f, 0.1f, 0.1f, 1};
    red.keywords.insert("_EMISSION");
    red.emissionColor = {0.9f, 0.1f, 0.1f, 1};
    MeshRenderer& r = engine->createObject("Shape").add<MeshRenderer>();
    r.materials = {std::make_shared<Material>(red)};
    // Seen edge on, a plane through the camera's height covers nothing; a quad facing it does.
    for (const char* shape : {"plane", "quad", "plane"}) {
        SCOPED_TRACE(shape);
        r.mesh = shape;
        const Color middle = shot().pixel(640, 360);
        if (std::string(shape) == "quad") EXPECT_GT(middle.r, 0.5f);
        else EXPECT_LT(middle.r, 0.1f);
    }
}

TEST_F(RenderTest, ButtonShowsItsNormalPressedAndDisabledLooks) {
    loadFixture();
    UiButton* button = engine->findAny("Play Button")->get<UiButton>();
    ASSERT_NE(button, nullptr);
    const int x = 520, y = kButtonY; // inside the button, off its label
    const Color normal = shot().pixel(x, y);
    EXPECT_GT(normal.g, normal.r + 0.2f);
    EXPECT_GT(normal.g, normal.b + 0.2f);

    mouse(SDL_MOUSEBUTTONDOWN, kButtonX, kButtonY);
    const Color pressed = shot().pixel(x, y);
    EXPECT_TRUE(button->pressed());
    EXPECT_LT(pressed.g, normal.g - 0.05f);
    mouse(SDL_MOUSEBUTTONUP, kButtonX, kButtonY);
    frames();

    button->interactable = false;
    const Color disabled = shot().pixel(x, y);
    // Half transparent over the blue sky.
    EXPECT_GT(disabled.b, normal.b + 0.1f);
}

TEST_F(RenderTest, PointerClickHitsOnlyAShownInteractableButtonUnderIt) {
    struct Case {
        const char* what;
        int x, y;
        std::function<void(UiButton&)> setup;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"inside", kButtonX, kButtonY, [](UiButton&) {}, 1},
        {"inside, near its corner", 495, 575, [](UiButton&) {}, 1},
        {"outside, above it", kButtonX, 560, [](UiButton&) {}, 0},
        {"outside, beside it", 800, kButtonY, [](UiButton&) {}, 0},
        {"hidden", kButtonX, kButtonY, [](UiButton& b) { b.object().setActive(false); }, 0},
        {"not interactable", kButtonX, kButtonY, [](UiButton& b) { b.interactable = false; }, 0},
        {"disabled", kButtonX, kButtonY, [](UiButton& b) { b.setEnabled(false); }, 0},
    };
    loadFixture();
    Clicks& handler = engine->createObject("Handler").add<Clicks>();
    UiButton* button = engine->findAny("Play Button")->get<UiButton>();
    ASSERT_NE(button, nullptr);
    button->onClick.push_back({&handler.object(), "Clicks", "Click", {}});
    frames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler.clicks = 0;
        button->object().setActive(true);
        button->setEnabled(true);
        button->interactable = true;
        c.setup(*button);
        mouse(SDL_MOUSEMOTION, c.x, c.y);
        mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        frames();
        mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        frames();
        EXPECT_EQ(handler.clicks, c.clicks);
    }
}

TEST_F(RenderTest, FilledImagesShowTheirPart) {
    struct Case {
        const char* what;
        UiImage::FillMethod method;
        float amount;
        std::vector<std::pair<Vec2, bool>> probes; // 0..1 across the image (y down): coloured?
    };
    const std::vector<Case> cases = {
        {"horizontal half", UiImage::FillMethod::Horizontal, 0.5f, {{{0.25f, 0.5f}, true}, {{0.75f, 0.5f}, false}}},
        {"vertical half", UiImage::FillMethod::Vertical, 0.5f, {{{0.5f, 0.75f}, true}, {{0.5f, 0.25f}, false}}},
        {"radial quarter", UiImage::FillMethod::Radial360, 0.25f,
         {{{0.75f, 0.25f}, true}, {{0.75f, 0.75f}, false}, {{0.25f, 0.75f}, false}, {{0.25f, 0.25f}, false}}},
        {"radial three quarters", UiImage::FillMethod::Radial360, 0.75f,
         {{{0.75f, 0.25f}, true}, {{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, true}, {{0.25f, 0.25f}, false}}},
        {"not filled", UiImage::FillMethod::None, 0.1f, {{{0.9f, 0.1f}, true}, {{0.1f, 0.9f}, true}}},
    };
    GameObject& camera = engine->createObject("Camera");
    camera.add<Camera>().backgroundColor = {0, 0, 0, 1};
    UiImage& img = engine->createObject("Gauge").add<UiImage>();
    img.setSize({200, 200});
    img.color = {1, 1, 0, 1};
    img.imageType = UiImage::Type::Filled;
    const Rect r = img.screenRect(*engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        img.fillMethod = c.method;
        img.setFillAmount(c.amount);
        const Image pic = shot();
        for (auto [at, coloured] : c.probes) {
            const Color p = pic.pixel(int(r.x + at.x * r.width), int(r.y + at.y * r.height));
            EXPECT_EQ(p.r > 0.5f && p.g > 0.5f, coloured) << "at " << at.x << ", " << at.y;
        }
    }
}

TEST_F(RenderTest, GuiPassDrawsTexturesTurnedAboutTheirPivot) {
    // A tall thin bar, turned a quarter clockwise about its centre, lies across.
    class Drawer : public Behaviour {
    public:
        float turn = 0;
        void onGui() override {
            drawTexture(engine(), {620, 200, 40, 320}, engine().resources().texture("white"), {1, 0, 1, 1}, turn, {640, 360});
        }
    };
    engine->types().type<Drawer>("Drawer");
    ProceduralAssets::addBuiltins(engine->resources());
    ProceduralSounds::addBuiltins(engine->resources());
    engine->createObject("Camera").add<Camera>().backgroundColor = {0, 0, 0, 1};
    Drawer& d = engine->createObject("GUI").add<Drawer>();
    auto magenta = [](Color c) { return c.r > 0.8f && c.b > 0.8f && c.g < 0.2f; };

    Image pic = shot();
    EXPECT_TRUE(magenta(pic.pixel(640, 250)));
    EXPECT_FALSE(magenta(pic.pixel(750, 360)));
    EXPECT_EQ(driver->renderer().stats().guiQuads, 1);

    d.turn = 90;
    pic = shot();
    EXPECT_FALSE(magenta(pic.pixel(640, 250)));
    EXPECT_TRUE(magenta(pic.pixel(750, 360)));
}

TEST_F(RenderTest, TextLabelsAreDrawnInTheirColour) {
    engine->createObject("Camera").add<Camera>().backgroundColor = {0, 0, 0, 1};
    UiText& t = engine->createObject("Label").add<UiText>();
    t.setSize({400, 100});
    t.text = "WWWWWW";
    t.fontSize = 60;
    t.color = {0, 1, 0, 1};
    t.alignment = UiText::Alignment::MiddleCenter;
    const Rect r = t.screenRect(*engine);
    const Image pic = shot();
    int green = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
        for (int x = int(r.x); x < int(r.xMax()); ++x)
            green += pic.pixel(x, y).g > 0.9f;
    EXPECT_GT(green, 2000);
    EXPECT_EQ(driver->renderer().stats().texts, 1);
    t.text.clear();
    frames();
    EXPECT_EQ(driver->renderer().stats().texts, 0);
}

// As a message log that has grown past its box: its newest lines, whole, and nothing outside it.
TEST_F(RenderTest, ATextTallerThanItsBoxShowsItsLastLinesInsideIt) {
    engine->createObject("Camera").add<Camera>().backgroundColor = {0, 0, 0, 1};
    UiText& t = engine->createObject("Log").add<UiText>();
    t.setSize({600, 80});
    t.fontSize = 30;
    t.color = {0, 1, 0, 1};
    const Rect r = t.screenRect(*engine);
    // Where the green pixels lie: inside the box (the rightmost of them) and outside it.
    auto look = [&] {
        const Image pic = shot();
        int outside = 0, rightmost = -1;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                if (pic.pixel(x, y).g < 0.5f) continue;
                if (x >= int(r.x) && x < int(std::ceil(r.xMax())) && y >= int(r.y) && y < int(std::ceil(r.yMax()))) rightmost = std::max(rightmost, x);
                else ++outside;
            }
        return std::pair{outside, rightmost};
    };
    t.text = "WWWWWW\n";
    const int lastLineEnds = look().second;
    ASSERT_GT(lastLineEnds, int(r.x));
    for (auto a : {UiText::Alignment::UpperLeft, UiText::Alignment::MiddleLeft, UiText::Alignment::LowerLeft}) {
        t.alignment = a;
        t.text = "W\nWW\nWWW\nWWWW\nWWWWW\nWWWWWW\n";
        const auto [outside, rightmost] = look();
        EXPECT_EQ(outside, 0) << "alignment " << int(a);
        EXPECT_NEAR(rightmost, lastLineEnds, 2) << "alignment " << int(a) << ": the last line shows";
    }
}

TEST_F(RenderTest, ParticlesAreDrawnWhilePlaying) {
    GameObject& cam = engine->createObject("Camera");
    cam.add<Camera>().backgroundColor = {0, 0, 0, 1};
    cam.setPosition({0, 1, -4});
    GameObject& fire = engine->createObject("Fire");
    fire.setActive(false);
    ParticleEmitter& e = fire.add<ParticleEmitter>();
    e.rate = 60;
    e.color = {1, 0.5f, 0, 1};
    fire.setActive(true);
    engine->targetFrameRate = 60; // 30 frames then take at least half a second: 30 particles
    frames(30);
    EXPECT_GE(driver->renderer().stats().particles, 25);
    const Image pic = shot();
    float bright = 0;
    // The fire sits a metre below the camera's eye, so it shows below the middle.
    for (int y = 360; y < 700; ++y) bright = std::max(bright, pic.pixel(640, y).r);
    EXPECT_GT(bright, 0.3f);
}

// F11 asks for the full screen. What is drawn has the size the window really got: with no window
// manager to grant it (as on the virtual display) the window keeps its size, and the picture
// must still fill it rather than be drawn for the desktop and cropped.
TEST_F(RenderTest, FullScreenDrawsAtTheSizeTheWindowWasGranted) {
    loadFixture();
    frames();
    keyEvent(SDL_SCANCODE_F11, true);
    frames();
    keyEvent(SDL_SCANCODE_F11, false);
    frames(3);
    ASSERT_TRUE(driver->window().fullscreen());
    int w = 0, h = 0;
    if (!grantedWindowSize(driver->window().sdl(), w, h)) GTEST_SKIP() << "the window's real size is known on X11 only";
    EXPECT_EQ(engine->screenWidth(), w);
    EXPECT_EQ(engine->screenHeight(), h);
    const Image img = shot();
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
}

TEST_F(RenderTest, KeysReachInputByNameAndF1TogglesTheHelp) {
    keyEvent(SDL_SCANCODE_A, true);
    keyEvent(SDL_SCANCODE_ESCAPE, true);
    frames();
    EXPECT_TRUE(Input::of(*engine).keyDown("A"));
    EXPECT_TRUE(Input::of(*engine).keyDown("Escape"));
    EXPECT_FLOAT_EQ(Input::of(*engine).axisRaw("Horizontal"), -1);
    keyEvent(SDL_SCANCODE_A, false);
    keyEvent(SDL_SCANCODE_F1, true);
    frames();
    EXPECT_TRUE(Input::of(*engine).keyUp("A"));
    EXPECT_TRUE(driver->helpShown());
    EXPECT_TRUE(driver->renderer().hasOverlay());
    // The game waits while the help is read: no game time (so no count-down) passes.
    const double shownAt = engine->time().time;
    frames(3);
    EXPECT_EQ(engine->time().time, shownAt);
    keyEvent(SDL_SCANCODE_F1, false);
    keyEvent(SDL_SCANCODE_F1, true);
    frames();
    EXPECT_FALSE(driver->helpShown());
    frames(2);
    EXPECT_GT(engine->time().time, shownAt);
}

TEST_F(RenderTest, ArrowKeysTiltTheEmulatedAccelerometerAndLetItSettle) {
    // Capped at 60 frames a second, 40 frames take at least 2/3 s: time enough to tilt fully.
    engine->targetFrameRate = 60;
    EXPECT_FLOAT_EQ(Input::of(*engine).acceleration().y, -1);
    keyEvent(SDL_SCANCODE_RIGHT, true);
    frames(40);
    const Vec3 tilted = Input::of(*engine).acceleration();
    EXPECT_GT(tilted.x, 0.3f);
    EXPECT_NEAR(glm::length(tilted), 1.0f, 1e-3f);
    keyEvent(SDL_SCANCODE_RIGHT, false);
    for (int i = 0; i < 400 && Input::of(*engine).acceleration().x > 0; ++i) frames();
    EXPECT_FLOAT_EQ(Input::of(*engine).acceleration().x, 0);
}

TEST_F(RenderTest, GamePadSticksAndTriggersDriveTheAxesAndItsButtonsPressKeys) {
    frames(); // the driver listens for pads from its first frame
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // A virtual pad's trigger spans the whole axis: -32768 is let go.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    frames();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, 1);
    frames(2);
    EXPECT_FLOAT_EQ(Input::of(*engine).axisRaw("Horizontal"), -1);
    EXPECT_FLOAT_EQ(Input::of(*engine).axisRaw("Vertical"), 1);
    EXPECT_TRUE(Input::of(*engine).key("Space"));
    EXPECT_TRUE(Input::of(*engine).key("Escape"));
    EXPECT_TRUE(Input::of(*engine).key("N")) << "Y holds the nitro";
    // A stick resting near the middle reads as centred.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    frames(2);
    EXPECT_FLOAT_EQ(Input::of(*engine).axisRaw("Horizontal"), 0);
    EXPECT_FLOAT_EQ(Input::of(*engine).axisRaw("Vertical"), -1); // the brake
    EXPECT_FALSE(Input::of(*engine).key("Space"));
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    frames();
    EXPECT_FLOAT_EQ(Input::of(*engine).axisRaw("Vertical"), 0) << "a pad that goes away lets go";
    EXPECT_FALSE(Input::of(*engine).key("Escape")) << "of its buttons too";
    EXPECT_FALSE(Input::of(*engine).key("N"));
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(RenderTest, F12WritesAScreenshotAndSaysWhere) {
    ::setenv("XDG_PICTURES_DIR", scratch.c_str(), 1);
    keyEvent(SDL_SCANCODE_F12, true);
    frames(2); // seen in the first, drawn in the second
    ::unsetenv("XDG_PICTURES_DIR");
    std::vector<fs::path> pngs;
    for (auto& f : fs::directory_iterator(scratch))
        if (f.path().extension() == ".png") pngs.push_back(f.path());
    ASSERT_EQ(pngs.size(), 1u);
    EXPECT_TRUE(log.contains("screenshot saved to " + pngs[0].string()));
    EXPECT_TRUE(loadPicture(pngs[0]));
}

TEST_F(RenderTest, ScreenshotIntoAMissingFolderIsRefusedWithItsName) {
    const fs::path file = scratch / "no-such-folder" / "shot.png";
    const std::string why = driver->screenshotWriter()(file);
    EXPECT_NE(why.find((scratch / "no-such-folder").string()), std::string::npos) << why;
}

TEST_F(RenderTest, ShadersAlsoBuildAsGlslEs300) {
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) GTEST_SKIP() << "this GL cannot compile GLSL ES 3.00";
    EXPECT_EQ(GlRenderer::checkShaders(GlRenderer::Dialect::GlslEs300), "");
    EXPECT_EQ(GlRenderer::checkShaders(GlRenderer::Dialect::Glsl330), "");
}

} // namespace
} // namespace sc::test
