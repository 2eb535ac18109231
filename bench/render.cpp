// The windowed frame under load: 200 meshes that turn, 20 UI text labels (two of them change
// every frame), a particle effect keeping about 50 particles, a shadowing sun, at 1280 × 720,
// for 600 frames; prints the frame-time report. With "traffic", N of the game's traffic cars
// (1,000 unless told) drive round ring roads about a camera placed as the game's follow camera
// is, which turns once round over the run, with the game's assets. Needs a display; in CI and on machines without a GPU run it
// under Mesa's software renderer:
//
//     scripts/with-xvfb.sh build/bench_render [frames]
//     scripts/with-xvfb.sh build/bench_render traffic [cars] [frames] [--quality lowest|low|high]
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "GameSetUp.h"

#include "platform/app/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/core/Engine.h"
#include "platform/app/FrameReport.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/audio/ProceduralSounds.h"
#include "platform/render/ProceduralAssets.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/app/WindowFrameDriver.h"
#include "platform/kit/WaypointMover.h"
#include "platform/physics/PlaneCollider.h"

namespace {

class Spinner : public sc::Behaviour {
public:
    float speed = 45;
    void onUpdate() override { object().rotate({0, speed * deltaTime(), 0}); }
    unsigned needs() const override { return NeedsUpdate; }
};

class Counter : public sc::Behaviour {
public:
    sc::UiText* label = nullptr;
    void onUpdate() override { label->text = "Frame " + std::to_string(engine().time().frameCount); }
    unsigned needs() const override { return NeedsUpdate; }
};

void buildScene(sc::Engine& engine) {
    using namespace sc;
    engine.types().type<Spinner>("Spinner").field("speed", &Spinner::speed);
    engine.types().type<Counter>("Counter");
    ProceduralAssets::addBuiltins(engine.resources());
    ProceduralSounds::addBuiltins(engine.resources());

    GameObject& cam = engine.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.setPosition({0, 9, -22});
    cam.setEulerAngles({22, 0, 0});
    cam.add<Camera>().backgroundColor = {0.45f, 0.68f, 0.92f, 1};

    GameObject& sun = engine.createObject("Sun");
    sun.setEulerAngles({50, -35, 0});
    Light& light = sun.add<Light>();
    light.lightType = Light::Type::Directional;
    light.shadows = true;

    engine.resources().addMaterial({"Ground", {0.45f, 0.62f, 0.35f, 1}, "", {}, {}});
    GameObject& ground = engine.createObject("Ground");
    ground.setLocalScale({8, 1, 8});
    MeshRenderer& g = ground.add<MeshRenderer>();
    g.mesh = "plane";
    g.materials = {engine.resources().material("Ground")};

    const char* shapes[] = {"box", "sphere", "cylinder", "capsule"};
    const Color colours[] = {{0.9f, 0.25f, 0.2f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.25f, 0.55f, 0.9f, 1},
                             {0.9f, 0.9f, 0.9f, 1},  {0.55f, 0.3f, 0.75f, 1}};
    for (int i = 0; i < 5; ++i) engine.resources().addMaterial({"Paint " + std::to_string(i), colours[i], "", {}, {}});
    for (int i = 0; i < 199; ++i) { // with the ground, 200 meshes
        GameObject& o = engine.createObject("Prop " + std::to_string(i));
        o.setPosition({float(i % 20) * 2.2f - 21, 0.8f, float(i / 20) * 3.0f - 6});
        MeshRenderer& r = o.add<MeshRenderer>();
        r.mesh = shapes[i % 4];
        r.materials = {engine.resources().material("Paint " + std::to_string(i % 5))};
        o.add<Spinner>().speed = 20.0f + float(i % 7) * 10;
    }

    GameObject& fire = engine.createObject("Fire");
    fire.setActive(false);
    fire.setPosition({0, 1, -8});
    ParticleEmitter& e = fire.add<ParticleEmitter>();
    e.rate = 25;
    e.lifetime = 2; // about 50 alive
    e.size = 0.8f;
    e.color = {1, 0.55f, 0.15f, 0.8f};
    fire.setActive(true);

    for (int i = 0; i < 20; ++i) {
        GameObject& o = engine.createObject("Label " + std::to_string(i));
        UiText& t = o.add<UiText>();
        t.setAnchorMin({0, 1});
        t.setAnchorMax({0, 1});
        t.setPivot({0, 1});
        t.setAnchoredPosition({10.0f + float(i % 4) * 195, -10.0f - float(i / 4) * 30});
        t.setSize({190, 28});
        t.fontSize = 18;
        t.color = {1, 1, 1, 1};
        t.text = "Label number " + std::to_string(i);
        if (i < 2) o.add<Counter>().label = &t;
    }
    UiImage& bar = engine.createObject("Bar").add<UiImage>();
    bar.setAnchorMin({0.5f, 0});
    bar.setAnchorMax({0.5f, 0});
    bar.setSize({300, 24});
    bar.setAnchoredPosition({0, 30});
    bar.color = {0.2f, 0.8f, 0.3f, 1};
    bar.imageType = UiImage::Type::Filled;
    bar.fillMethod = UiImage::FillMethod::Horizontal;
    bar.setFillAmount(0.6f);
}

// Turns the camera by the same angle every frame, a full circle over the run: every direction
// of the traffic around it is seen, whatever the frame rate.
class Turner : public sc::Behaviour {
public:
    float pitch = 10, yaw = 0, degreesPerFrame = 1;
    void onUpdate() override {
        yaw += degreesPerFrame;
        object().setEulerAngles({pitch, yaw, 0});
    }
    unsigned needs() const override { return NeedsUpdate; }
};

// Square ring roads around the camera, 20 m apart, each with a lane each way and a car every
// 14 m, out to as many rings as the cars fill: traffic all round, near and far, as a town's
// streets would carry it. The camera sits where the game's follow camera does (4 m up, looking
// 10 degrees down) and turns a full circle over the run.
void buildTraffic(sc::Engine& engine, int cars, int frames) {
    using namespace sc;
    constexpr float kFirstRing = 15, kRingGap = 20, kLaneOffset = 1.5f, kSpacing = 14;
    engine.types().type<Turner>("Turner");

    GameObject& cam = engine.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.setPosition({0, 4, 0});
    cam.setEulerAngles({10, 0, 0});
    Camera& c = cam.add<Camera>();
    c.backgroundColor = {0.45f, 0.68f, 0.92f, 1};
    c.farClip = 1500;
    cam.add<Turner>().degreesPerFrame = 360.0f / float(frames);
    GameObject& sun = engine.createObject("Sun");
    sun.setEulerAngles({50, -35, 0});
    Light& light = sun.add<Light>();
    light.lightType = Light::Type::Directional;
    light.shadows = true;

    const TemplateRef car = engine.templateNamed("TrafficCar");
    int placed = 0;
    float outer = kFirstRing;
    for (float ring = kFirstRing; placed < cars; ring += kRingGap) {
        for (int way = 0; way < 2 && placed < cars; ++way) {
            // The outer lane runs round one way, the inner one the other.
            const float a = ring + (way == 0 ? kLaneOffset : -kLaneOffset);
            const Vec3 corners[4] = {{-a, 1, -a}, {a, 1, -a}, {a, 1, a}, {-a, 1, a}};
            auto corner = [&](int k) { return corners[way == 0 ? k % 4 : (4 - k % 4) % 4]; };
            const int here = std::min(cars - placed, int(8 * a / kSpacing));
            for (int i = 0; i < here; ++i, ++placed) {
                const float t = float(i) * kSpacing;
                const int edge = int(t / (2 * a));
                const Vec3 from = corner(edge), to = corner(edge + 1);
                const Vec3 at = from + (to - from) * ((t - float(edge) * 2 * a) / (2 * a));
                GameObject& o = engine.instantiate(car, at, Quat(1, 0, 0, 0));
                o.get<WaypointMover>()->setPoints({to, corner(edge + 2), corner(edge + 3), corner(edge + 4)});
            }
        }
        outer = ring + kLaneOffset;
    }

    GameObject& ground = engine.createObject("Ground");
    ground.setLocalScale({(outer + 20) / 5, 1, (outer + 20) / 5});
    ground.add<PlaneCollider>();
    MeshRenderer& g = ground.add<MeshRenderer>();
    g.mesh = "plane";
    g.materials = {engine.resources().material("Asphalt")};
}

} // namespace

int main(int argc, char** argv) {
    // "--quality WORD" last picks the look's quality (as the game's option does) instead of the
    // one the machine gets by default.
    sc::GlRenderer::Quality quality = sc::GlRenderer::Quality::Auto;
    if (argc > 2 && std::strcmp(argv[argc - 2], "--quality") == 0) {
        if (!sc::GlRenderer::parseQuality(argv[argc - 1], quality)) {
            std::cerr << "bench_render: --quality: expected auto, lowest, low or high, found \"" << argv[argc - 1] << "\"\n";
            return 2;
        }
        argc -= 2;
    }
    const bool traffic = argc > 1 && std::strcmp(argv[1], "traffic") == 0;
    const int cars = traffic && argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    const char* framesArg = traffic ? (argc > 3 ? argv[3] : nullptr) : (argc > 1 ? argv[1] : nullptr);
    const int frames = framesArg ? std::max(1, std::atoi(framesArg)) : 600;
    sc::WindowFrameDriver::Options o;
    o.window.vsync = false;
    o.window.resizable = false;
    o.sound = false;
    o.rendering.quality = quality;
    std::unique_ptr<sc::WindowFrameDriver> driver;
    try {
        driver = std::make_unique<sc::WindowFrameDriver>(o);
    } catch (const sc::WindowError& e) {
        std::cerr << "bench_render: " << e.what() << "\n";
        return 2;
    }
    sc::Log log;
    log.setEcho(false);
    auto engine = std::make_unique<sc::Engine>(log);
    if (traffic) setUpAsTheGame(log, *engine); // the game's types and assets, which its cars need
    else sc::installPlatform(*engine);
    engine->targetFrameRate = 0; // the report is about the work, so do not wait between frames
    if (traffic) buildTraffic(*engine, cars, frames);
    else buildScene(*engine);

    sc::FrameReport report, cpu;
    auto threadSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double c0 = threadSeconds();
        if (!driver->frame(*engine)) break;
        report.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu.add(threadSeconds() - c0);
    }
    const auto& s = driver->renderer().stats();
    std::cout << "renderer " << driver->window().glRenderer() << " at quality "
              << sc::GlRenderer::qualityName(driver->renderer().settings().quality) << ", " << engine->screenWidth() << "x" << engine->screenHeight()
              << ", " << s.meshes << " meshes, " << s.texts << " texts, " << s.particles << " particles, " << s.instances
              << " parts drawn in the view, " << s.drawCalls << " draw calls a frame\n"
              << report.text() << "main thread: median " << cpu.summary().medianMs << " ms, p99 " << cpu.summary().p99Ms
              << " ms of processor time a frame\n";
    engine.reset();
    return 0;
}
