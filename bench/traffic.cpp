// The road world headless: N traffic cars (the game's template: kinematic body, waypoint mover,
// forward sensor) driving loops in lanes side by side, so that many queue behind one another,
// 50 path followers on loops of their own and 10 signals holding stop lines across the lanes.
// Reports the frame time; compare N = 400 with N = 200 for how it grows.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "GameSetUp.h"

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/kit/WaypointMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "road/CharterScript.h"
#include "road/TrafficSignal.h"

namespace {

constexpr int kCarsPerLane = 10;
constexpr float kLaneLength = 100;
constexpr int kFollowers = 50;
constexpr int kSignals = 10;

struct RoadWorld {
    sc::Log log;
    sc::Engine engine{log};

    explicit RoadWorld(int cars) {
        setUpAsTheGame(log, engine);
        engine.createObject("Ground").add<sc::PlaneCollider>();
        const sc::TemplateRef car = engine.templateNamed("TrafficCar");
        const sc::TemplateRef light = engine.templateNamed("TrafficLight");
        const int lanes = (cars + kCarsPerLane - 1) / kCarsPerLane;
        // Each lane is a long thin loop: up at x, back down 4 m over.
        for (int lane = 0; lane < lanes; ++lane) {
            const float x = static_cast<float>(lane) * 10;
            for (int i = 0; i < kCarsPerLane && lane * kCarsPerLane + i < cars; ++i) {
                const float z = static_cast<float>(i) * (kLaneLength / kCarsPerLane);
                sc::GameObject& o = engine.instantiate(car, sc::Vec3(x, 1, z), sc::Quat(1, 0, 0, 0));
                auto* m = o.get<sc::WaypointMover>();
                m->setPoints({{x, 1, kLaneLength}, {x + 4, 1, kLaneLength}, {x + 4, 1, 0}, {x, 1, 0}});
            }
        }
        // Signals across every few lanes, each holding a stop line halfway up its lane.
        for (int s = 0; s < kSignals; ++s) {
            const float x = static_cast<float>((s * lanes) / kSignals) * 10;
            sc::GameObject& post = engine.instantiate(light, sc::Vec3(x - 2, 0, kLaneLength / 2), sc::Quat(1, 0, 0, 0));
            sc::GameObject& stop = engine.createObject("StopLine " + std::to_string(s));
            stop.tag = "traffic";
            stop.setPosition(sc::Vec3(x, 1, kLaneLength / 2));
            auto& box = stop.add<sc::BoxCollider>();
            box.isTrigger = true;
            box.size = {3.6f, 2, 1};
            post.get<sc::TrafficSignal>()->gameOverCol.reset(&stop);
        }
        // Path followers on square loops off to one side.
        for (int f = 0; f < kFollowers; ++f) {
            const sc::Vec3 c(-30.0f - static_cast<float>(f % 10) * 12, 0.6f, static_cast<float>(f / 10) * 24);
            sc::GameObject& path = engine.createObject("Path " + std::to_string(f));
            for (const sc::Vec3 d : {sc::Vec3(0, 0, 10), sc::Vec3(5, 0, 10), sc::Vec3(5, 0, 0), sc::Vec3(0, 0, 0)})
                engine.createObject("Point", &path).setPosition(c + d);
            sc::GameObject& o = engine.createObject("Follower " + std::to_string(f));
            o.setPosition(c);
            auto& rb = o.add<sc::RigidBody>();
            rb.isKinematic = true;
            rb.useGravity = false;
            o.add<sc::BoxCollider>().size = {1.9f, 1.3f, 4.2f};
            auto& ch = o.add<sc::CharterScript>();
            ch.speed = 8;
            ch.pathsGiven.reset(&path);
        }
        for (int i = 0; i < 60; ++i) engine.frame();
    }
};

void BM_Traffic(benchmark::State& state) {
    RoadWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.engine.frame();
    state.counters["cars"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_Traffic)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK_MAIN();
