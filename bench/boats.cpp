// What the boats' water costs: 100 boats afloat in one lake (buoyancy at a wave-swayed point,
// thrust, drag and the trigger contact that tells each boat it is in the water), next to the same
// 100 bodies with the same controller and no water, where the controller does nothing: once
// hanging in the air without gravity (the bare bodies) and once resting on dry ground (bodies
// with a solid contact each). The worlds are stepped in the same run; the counters give
// microseconds per frame of one physics step for each and the ratios of the lake to the others.
#include <chrono>

#include <benchmark/benchmark.h>

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/BoatController.h"
#include "vehicle/WaterSurface.h"

namespace {

constexpr float kStep = 0.02f;

struct BoatWorld {
    sc::Log log;
    sc::Engine engine{log};
    sc::PhysicsSystem* physics = nullptr;

    enum class Under { Water, Air, Ground };

    BoatWorld(int boats, Under under) {
        const bool water = under == Under::Water;
        log.setEcho(false);
        sc::installPlatform(engine);
        sc::registerGameTypes(engine.types());
        sc::addPhysicsSystem(engine);
        physics = sc::PhysicsSystem::of(engine);
        if (water) {
            sc::GameObject& lake = engine.createObject("Lake");
            lake.setPosition({0, -5, 0});
            lake.add<sc::BoxCollider>().size = {400, 10, 400};
            lake.add<sc::WaterSurface>();
        } else if (under == Under::Ground) {
            engine.createObject("Ground").add<sc::PlaneCollider>();
        }
        for (int i = 0; i < boats; ++i) {
            sc::GameObject& b = engine.createObject("Boat");
            b.setPosition({float(i % 10) * 12.0f - 54.0f, water ? 0.5f : 1.5f, float(i / 10) * 15.0f - 70.0f});
            b.add<sc::BoxCollider>().size = {3, 3, 6};
            b.add<sc::BoatController>();
            if (under == Under::Air) b.add<sc::RigidBody>().useGravity = false;
        }
    }
    void frame() { engine.frame(kStep); }
};

void BM_BoatBuoyancy(benchmark::State& state) {
    const int boats = static_cast<int>(state.range(0));
    using U = BoatWorld::Under;
    BoatWorld wet(boats, U::Water), air(boats, U::Air), ground(boats, U::Ground);
    for (int i = 0; i < 100; ++i) { // let the boats settle in the water and on the ground
        wet.frame();
        air.frame();
        ground.frame();
    }
    using Clock = std::chrono::steady_clock;
    double wetTime = 0, airTime = 0, groundTime = 0;
    long steps = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        wet.frame();
        const auto t1 = Clock::now();
        air.frame();
        const auto t2 = Clock::now();
        ground.frame();
        const auto t3 = Clock::now();
        wetTime += std::chrono::duration<double, std::micro>(t1 - t0).count();
        airTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
        groundTime += std::chrono::duration<double, std::micro>(t3 - t2).count();
        ++steps;
    }
    const double n = static_cast<double>(steps);
    state.counters["water_us"] = wetTime / n;
    state.counters["bare_us"] = airTime / n;
    state.counters["ground_us"] = groundTime / n;
    state.counters["ratio_to_bare"] = airTime > 0 ? wetTime / airTime : 0;
    state.counters["ratio_to_ground"] = groundTime > 0 ? wetTime / groundTime : 0;
    int afloat = 0;
    wet.engine.forEachObject([&](sc::GameObject& o) {
        if (auto* c = o.get<sc::BoatController>(); c && o.position().y > -1 && o.position().y < 2) ++afloat;
    });
    state.counters["afloat"] = afloat;
}

} // namespace

BENCHMARK(BM_BoatBuoyancy)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK_MAIN();
