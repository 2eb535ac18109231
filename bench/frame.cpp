// The cost of one headless frame, and the heap allocations it makes (every operator new of the
// process is counted; a steady frame should make none):
//   HeadlessFrame   1,000 objects with a per-frame behaviour and 100 timed sequences
//   Restarts        100 blinkers that chain short named sequences and re-arm a delayed call
//   GamePlay        the packaged gameplay scene, level 0, briefing left, the throttle held
//   PlayerCars/N    N elevating cars on flat ground, driving; per_car_us is the frame over N
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "GameSetUp.h"

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/app/PlayScript.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/kit/VehicleController.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/ProceduralAssets.h"

namespace {

// Runs the timed frames, reports the allocations they made and returns microseconds a frame.
double timeFrames(benchmark::State& state, sc::Engine& engine) {
    const long long before = allocationsSoFar();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.frame();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const long long made = allocationsSoFar() - before;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(made) / frames;
    return us / frames;
}

// ---- a busy scene of plain behaviours ---------------------------------------------------------

class Spinner : public sc::Behaviour {
public:
    float speed = 90;
    void onUpdate() override { object().rotate({0, speed * deltaTime(), 0}); }
    unsigned needs() const override { return NeedsUpdate; }
};

class Pulser : public sc::Behaviour {
public:
    int beats = 0;
    sc::Routine pulse() {
        for (;;) {
            co_await sc::waitSeconds(0.05);
            ++beats;
            co_await sc::waitFrame();
        }
    }
    unsigned needs() const override { return 0; }
};

void BM_HeadlessFrame(benchmark::State& state) {
    sc::Log log;
    log.setEcho(false);
    sc::Engine engine(log);
    sc::installPlatform(engine);
    engine.types().type<Spinner>("Spinner").field("speed", &Spinner::speed);
    engine.types().type<Pulser>("Pulser");
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        sc::GameObject& o = engine.createObject("Spinner " + std::to_string(i));
        o.setLocalPosition({float(i % 40), 0, float(i / 40)});
        o.add<Spinner>();
    }
    for (int i = 0; i < 100; ++i) {
        auto& p = engine.createObject("Pulser " + std::to_string(i)).add<Pulser>();
        p.startRoutine(p.pulse());
    }
    for (int i = 0; i < 10; ++i) engine.frame();
    timeFrames(state, engine);
    state.counters["routines"] = engine.runningRoutines();
}

// Blinks as the fuel button does: two named sequences that start each other, and a delayed call
// that sets itself up again, so records, frames and names are made and dropped all the time.
class Blinker : public sc::Behaviour {
public:
    int blinks = 0;
    sc::Routine blinkPetrolFast() {
        co_await sc::waitSeconds(0.05);
        ++blinks;
        startRoutine("blinkPetrolFastS");
    }
    sc::Routine blinkPetrolFastS() {
        co_await sc::waitSeconds(0.05);
        ++blinks;
        startRoutine("blinkPetrolFast");
    }
    void flashHeadlightsAgain() { invoke("flashHeadlightsAgain", 0.05f); }
    unsigned needs() const override { return 0; }
};

void BM_Restarts(benchmark::State& state) {
    sc::Log log;
    log.setEcho(false);
    sc::Engine engine(log);
    sc::installPlatform(engine);
    engine.types()
        .type<Blinker>("Blinker")
        .routine("blinkPetrolFast", &Blinker::blinkPetrolFast)
        .routine("blinkPetrolFastS", &Blinker::blinkPetrolFastS)
        .op("flashHeadlightsAgain", &Blinker::flashHeadlightsAgain);
    for (int i = 0; i < 100; ++i) {
        auto& b = engine.createObject("Blinker " + std::to_string(i)).add<Blinker>();
        b.startRoutine("blinkPetrolFast");
        b.flashHeadlightsAgain();
    }
    for (int i = 0; i < 30; ++i) engine.frame();
    timeFrames(state, engine);
    state.counters["routines"] = engine.runningRoutines();
}

// ---- the game's own scenes --------------------------------------------------------------------

// An engine with the game's types, assets and build list, as the executable sets it up headless.
struct GameEngine {
    sc::Log log;
    sc::Engine engine{log};
    GameEngine() {
        setUpAsTheGame(log, engine);
        const std::filesystem::path root = STILTCAR_SOURCE_ASSETS;
        engine.setBuildList(sc::loadBuildList(root / "scenes" / "build-list.json", root));
    }
    // Plays script lines as a player would, frame by frame; false when one failed.
    bool play(const char* text) {
        sc::PlayScript script(engine, "bench", sc::parsePlayScript(text, "bench"));
        while (script.beforeFrame()) engine.frame();
        if (script.failed())
            for (const std::string& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        return !script.failed();
    }
};

void BM_GamePlay(benchmark::State& state) {
    GameEngine game;
    if (!game.play("setting int level_number 0\nload GamePlay\nframes 2\nclick PlayButton\nclick StartButton\n"
                   "press Throttle\nframes 120\n")) {
        state.SkipWithError("the gameplay scene did not start");
        return;
    }
    timeFrames(state, game.engine);
}

void BM_PlayerCars(benchmark::State& state) {
    GameEngine game;
    sc::Engine& engine = game.engine;
    engine.createObject("Ground").add<sc::PlaneCollider>();
    const sc::TemplateRef car = engine.templateNamed("ElevatingCar");
    const int cars = static_cast<int>(state.range(0));
    for (int i = 0; i < cars; ++i) {
        const sc::Vec3 at(float(i % 40) * 12.0f, 0.5f, float(i / 40) * 30.0f);
        sc::GameObject& o = engine.instantiate(car, at, sc::Quat(1, 0, 0, 0));
        if (auto* v = o.get<sc::VehicleController>()) v->throttleInput = 0.5f;
    }
    for (int i = 0; i < 60; ++i) engine.frame();
    state.counters["per_car_us"] = timeFrames(state, engine) / cars;
}

} // namespace

BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Restarts)->Unit(benchmark::kMicrosecond);
// 20 s of play: well inside the level's clock, so every timed frame is a steady one.
BENCHMARK(BM_GamePlay)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerCars)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
