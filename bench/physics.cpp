// What the platform's physics layer costs on top of Bullet: a world of N bodies on a road, nine
// in ten of them dynamic crates resting there and one in ten a car driving circles, stepped
// through the platform (components, sync, write-back, vehicle controllers, contact events) and,
// in the same run, the same world built and stepped with raw Bullet calls. Reports both
// per-step times and their ratio, at 10, 100 and 1,000 bodies.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/app/PlatformTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/kit/VehicleController.h"
#include "platform/physics/WheelCollider.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kCarMass = 1200;
constexpr float kThrottle = 0.6f;
constexpr float kSteer = 0.5f;
const btVector3 kMounts[4] = {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};

int carsOf(int bodies) { return std::max(1, bodies / 10); }
int cratesOf(int bodies) { return bodies - carsOf(bodies); }
btVector3 crateAt(int i) { return {-5.0f - static_cast<float>(i % 30) * 3.0f, 0.5f, static_cast<float>(i / 30) * 3.0f}; }
btVector3 carAt(int i) { return {60.0f + static_cast<float>(i % 5) * 40.0f, 0.55f, static_cast<float>(i / 5) * 40.0f}; }

// ---- through the platform ------------------------------------------------------------------------

struct PlatformWorld {
    sc::Log log;
    std::unique_ptr<sc::Engine> engine;
    sc::PhysicsSystem* physics = nullptr;

    explicit PlatformWorld(int bodies) {
        log.setEcho(false);
        engine = std::make_unique<sc::Engine>(log);
        sc::installPlatform(*engine);
        physics = sc::PhysicsSystem::of(*engine);
        engine->createObject("Road").add<sc::PlaneCollider>();
        for (int i = 0; i < cratesOf(bodies); ++i) {
            sc::GameObject& o = engine->createObject("Crate");
            const btVector3 p = crateAt(i);
            o.setPosition({p.x(), p.y(), p.z()});
            o.add<sc::BoxCollider>();
            o.add<sc::RigidBody>().mass = 10;
        }
        for (int i = 0; i < carsOf(bodies); ++i) {
            sc::GameObject& c = engine->createObject("Car");
            const btVector3 p = carAt(i);
            c.setPosition({p.x(), p.y(), p.z()});
            auto& rb = c.add<sc::RigidBody>();
            rb.mass = kCarMass;
            auto& body = c.add<sc::BoxCollider>();
            body.size = {1.8f, 0.6f, 4.2f};
            body.center = {0, 0.35f, 0};
            for (const btVector3& m : kMounts) {
                sc::GameObject& w = engine->createObject("Wheel", &c);
                w.setLocalPosition({m.x(), m.y(), m.z()});
                w.add<sc::WheelCollider>();
            }
            auto& v = c.add<sc::VehicleController>();
            v.throttleInput = kThrottle;
            v.steerInput = kSteer;
        }
    }
    void step() { physics->physicsStep(*engine, kStep); }
};

// ---- raw Bullet ---------------------------------------------------------------------------------

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btStaticPlaneShape roadShape{btVector3(0, 1, 0), 0};
    btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape carShape{btVector3(0.9f, 0.3f, 2.1f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRaycastVehicle>> cars;

    btRigidBody& add(btCollisionShape& shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& b = *bodies.back();
        world.addRigidBody(&b);
        if (mass > 0) b.forceActivationState(DISABLE_DEACTIVATION); // as the platform does
        return b;
    }

    explicit RawWorld(int count) {
        world.setGravity(btVector3(0, -9.81f, 0));
        add(roadShape, 0, btVector3(0, 0, 0));
        for (int i = 0; i < cratesOf(count); ++i) add(crateShape, 10, crateAt(i));
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        for (int i = 0; i < carsOf(count); ++i) {
            // The body sits at its centre of mass, which the platform puts at the box's centre.
            const btVector3 com(0, 0.35f, 0);
            btRigidBody& chassis = add(carShape, kCarMass, carAt(i) + com);
            chassis.setDamping(1 - std::exp(-0.0f), 1 - std::exp(-0.05f));
            btRaycastVehicle::btVehicleTuning tuning;
            cars.push_back(std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster.get()));
            btRaycastVehicle& v = *cars.back();
            v.setCoordinateSystem(0, 1, 2);
            for (const btVector3& m : kMounts) {
                btWheelInfo& w = v.addWheel(m - com, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.25f, 0.35f, tuning, m.z() > 0);
                w.m_suspensionStiffness = 35000 / kCarMass;
                w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = 4500 / kCarMass;
                w.m_frictionSlip = 1.5f;
                w.m_rollInfluence = 0.1f;
                w.m_maxSuspensionTravelCm = 25;
                w.m_maxSuspensionForce = kCarMass * 9.81f * 20 + 1000;
                w.m_engineForce = kThrottle * 2600 / 4 / 0.35f;
                if (m.z() > 0) w.m_steering = kSteer * 0.35f;
            }
            world.addAction(&v);
        }
    }
    ~RawWorld() {
        for (auto& c : cars) world.removeAction(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void step() { world.stepSimulation(kStep, 0, kStep); }
};

void BM_PhysicsLayerOverhead(benchmark::State& state) {
    PlatformWorld platform(static_cast<int>(state.range(0)));
    RawWorld raw(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) { // let the crates settle and the cars get going
        platform.step();
        raw.step();
    }
    using Clock = std::chrono::steady_clock;
    double platformTime = 0, rawTime = 0;
    long steps = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        platform.step();
        const auto t1 = Clock::now();
        raw.step();
        const auto t2 = Clock::now();
        platformTime += std::chrono::duration<double, std::micro>(t1 - t0).count();
        rawTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++steps;
    }
    state.counters["platform_us_per_step"] = platformTime / static_cast<double>(steps);
    state.counters["raw_us_per_step"] = rawTime / static_cast<double>(steps);
    state.counters["ratio"] = rawTime > 0 ? platformTime / rawTime : 0;
    state.counters["bodies"] = platform.physics->bodyCount();
}

} // namespace

BENCHMARK(BM_PhysicsLayerOverhead)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK_MAIN();
