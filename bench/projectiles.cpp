// Projectiles and explosions at a steady rate: 10 missiles a second, each flying 30 m into a wall
// and bursting into the explosion effect (particles, a light flash, a sound), for 60 s of
// headless frames. Reports the frame time (mean and 99th percentile) and the number of scene
// objects before, at the peak and after the last effects are gone, which must be back at the
// start: nothing the shots leave behind stays in the scene.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "GameSetUp.h"

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ProceduralAssets.h"

namespace {

int sceneObjects(const sc::Engine& engine) {
    int n = 0;
    engine.forEachObject([&n](sc::GameObject& o) { n += !o.destroyPending(); });
    return n;
}

void BM_Projectiles(benchmark::State& state) {
    for (auto _ : state) {
        sc::Log log;
        sc::Engine engine(log);
        setUpAsTheGame(log, engine);
        engine.createObject("Ground").add<sc::PlaneCollider>();
        // An enemy's wall: a projectile bursts into its explosion only on what it counts as a target.
        sc::GameObject& wall = engine.createObject("Wall");
        wall.tag = "opponent";
        wall.setPosition({0, 2, 30});
        wall.add<sc::BoxCollider>().size = {20, 4, 1};
        const sc::TemplateRef missile = engine.templateNamed("PlayerMissile");
        for (int i = 0; i < 10; ++i) engine.frame();
        const int baseline = sceneObjects(engine);

        constexpr int kFrames = 60 * 60;
        std::vector<double> us;
        us.reserve(kFrames);
        int peak = baseline;
        using Clock = std::chrono::steady_clock;
        for (int f = 0; f < kFrames; ++f) {
            if (f % 6 == 0) { // 10 a second at 60 frames a second
                sc::GameObject& m = engine.instantiate(missile, {float(f % 60) * 0.2f - 6, 1.5f, 0}, sc::Quat(1, 0, 0, 0));
                if (auto* rb = m.get<sc::RigidBody>()) rb->setVelocity({0, 0, 60});
            }
            const auto t0 = Clock::now();
            engine.frame();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            if (f % 60 == 0) peak = std::max(peak, sceneObjects(engine));
        }
        for (int f = 0; f < 6 * 60; ++f) engine.frame(); // the last shots and effects run out
        const int after = sceneObjects(engine);

        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : us) sum += v;
        state.counters["frame_mean_us"] = sum / static_cast<double>(us.size());
        state.counters["frame_p99_us"] = sorted[sorted.size() * 99 / 100];
        state.counters["objects_before"] = baseline;
        state.counters["objects_peak"] = peak;
        state.counters["objects_after"] = after;
        if (after != baseline) state.SkipWithError("objects left behind by the shots");
    }
}

} // namespace

BENCHMARK(BM_Projectiles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
