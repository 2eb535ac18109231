// What the platform's physics layer costs on top of Bullet: a world of N bodies on a road, nine
// in ten of them dynamic crates resting there and one in ten a car driving circles, stepped
// through the platform (components, sync, write-back, vehicle controllers, contact events) and,
// in the same run, the same world built and stepped with raw Bullet calls. Reports both
// per-step times and their ratio, at 10, 100 and 1,000 bodies.
//
// Each size is run five times and reported as the mean, median, spread, least and most of the
// five; `ratio` is the total time of one side over the other's, `median_ratio` the same of the
// two sides' median steps, which a step stretched by another program on the core moves less.
// Both sides run on one thread: pin it to a core (`taskset -c 6 build/bench_physics`) so that
// neither side is moved between cores while the other is not.
//
// The raw side does the work the game needs from Bullet: the same world settings (static
// shapes' boxes not refreshed each step), wheel rays that skip their own car, and after each
// step every moving body's placement and velocities, every wheel's pose and contact, and what
// touches what and how hard read back, as a game on Bullet alone would to draw, drive and hear
// crashes. Its wheels are cast as Bullet casts them, one broadphase walk a wheel; the platform
// walks it once a car, which counts here as the platform's own gain.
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

// Wheel rays see everything solid but the car they hold up, as the platform's do.
class OwnCarSkippingRaycaster : public btVehicleRaycaster {
public:
    OwnCarSkippingRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* chassis;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* c) : ClosestRayResultCallback(a, b), chassis(c) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == chassis || !o->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to, &chassis_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

// What a game reads back after a step: where each body is and how fast, and each wheel's pose.
struct BodyState {
    btVector3 position, linear, angular;
    btQuaternion rotation;
};
struct WheelState {
    btVector3 position, groundPoint, groundNormal;
    btQuaternion rotation;
    bool grounded;
    btScalar suspensionForce, spin;
};

struct Touch {
    const btCollisionObject* a;
    const btCollisionObject* b;
    btVector3 point, normal;
    btScalar impulse;
};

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
    std::vector<std::unique_ptr<OwnCarSkippingRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> cars;
    std::vector<BodyState> bodyStates;
    std::vector<WheelState> wheelStates;
    std::vector<Touch> touches;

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
        world.setForceUpdateAllAabbs(false);
        add(roadShape, 0, btVector3(0, 0, 0));
        for (int i = 0; i < cratesOf(count); ++i) add(crateShape, 10, crateAt(i));
        for (int i = 0; i < carsOf(count); ++i) {
            // The body sits at its centre of mass, which the platform puts at the box's centre.
            const btVector3 com(0, 0.35f, 0);
            btRigidBody& chassis = add(carShape, kCarMass, carAt(i) + com);
            chassis.setDamping(1 - std::exp(-0.0f), 1 - std::exp(-0.05f));
            btRaycastVehicle::btVehicleTuning tuning;
            raycasters.push_back(std::make_unique<OwnCarSkippingRaycaster>(world, chassis));
            cars.push_back(std::make_unique<btRaycastVehicle>(tuning, &chassis, raycasters.back().get()));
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
        bodyStates.resize(bodies.size());
        wheelStates.resize(cars.size() * 4);
    }
    ~RawWorld() {
        for (auto& c : cars) world.removeAction(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void step() {
        world.stepSimulation(kStep, 0, kStep);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const btRigidBody& b = *bodies[i];
            if (b.isStaticObject()) continue;
            BodyState& s = bodyStates[i];
            s.position = b.getWorldTransform().getOrigin();
            s.rotation = b.getWorldTransform().getRotation();
            s.linear = b.getLinearVelocity();
            s.angular = b.getAngularVelocity();
        }
        WheelState* out = wheelStates.data();
        for (auto& car : cars) {
            const btQuaternion chassis = car->getRigidBody()->getWorldTransform().getRotation();
            for (int i = 0; i < car->getNumWheels(); ++i, ++out) {
                const btWheelInfo& w = car->getWheelInfo(i);
                const btWheelInfo::RaycastInfo& ray = w.m_raycastInfo;
                out->position = ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength;
                out->rotation = chassis * btQuaternion(btVector3(0, 1, 0), w.m_steering) * btQuaternion(btVector3(1, 0, 0), w.m_rotation);
                out->grounded = ray.m_isInContact;
                out->groundPoint = ray.m_contactPointWS;
                out->groundNormal = ray.m_contactNormalWS;
                out->suspensionForce = ray.m_isInContact ? std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce) : 0;
                out->spin = w.m_deltaRotation / kStep;
            }
        }
        touches.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            Touch* t = nullptr;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > 0.01f) continue;
                if (!t) t = &touches.emplace_back(Touch{m->getBody0(), m->getBody1(), pt.getPositionWorldOnB(), pt.m_normalWorldOnB, 0});
                t->impulse += pt.getAppliedImpulse();
            }
        }
        benchmark::DoNotOptimize(touches.data());
        benchmark::DoNotOptimize(bodyStates.data());
        benchmark::DoNotOptimize(wheelStates.data());
    }
};

double medianOf(std::vector<double>& v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

void BM_PhysicsLayerOverhead(benchmark::State& state) {
    PlatformWorld platform(static_cast<int>(state.range(0)));
    RawWorld raw(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) { // let the crates settle and the cars get going
        platform.step();
        raw.step();
    }
    using Clock = std::chrono::steady_clock;
    auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    std::vector<double> platformSteps, rawSteps;
    platformSteps.reserve(static_cast<size_t>(state.max_iterations));
    rawSteps.reserve(static_cast<size_t>(state.max_iterations));
    double platformTime = 0, rawTime = 0;
    for (auto _ : state) {
        // Each side goes first every other step, so that neither always finds the caches as the
        // other one left them.
        const bool platformFirst = platformSteps.size() % 2 == 0;
        const auto t0 = Clock::now();
        if (platformFirst) platform.step();
        else raw.step();
        const auto t1 = Clock::now();
        if (platformFirst) raw.step();
        else platform.step();
        const auto t2 = Clock::now();
        const double first = us(t1 - t0), second = us(t2 - t1);
        platformSteps.push_back(platformFirst ? first : second);
        rawSteps.push_back(platformFirst ? second : first);
        platformTime += platformSteps.back();
        rawTime += rawSteps.back();
    }
    const double steps = static_cast<double>(platformSteps.size());
    const double platformMedian = medianOf(platformSteps), rawMedian = medianOf(rawSteps);
    state.counters["platform_us_per_step"] = platformTime / steps;
    state.counters["raw_us_per_step"] = rawTime / steps;
    state.counters["ratio"] = rawTime > 0 ? platformTime / rawTime : 0;
    state.counters["median_ratio"] = rawMedian > 0 ? platformMedian / rawMedian : 0;
    state.counters["bodies"] = platform.physics->bodyCount();
}

double leastOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double mostOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

} // namespace

BENCHMARK(BM_PhysicsLayerOverhead)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", leastOf)
    ->ComputeStatistics("max", mostOf);
BENCHMARK_MAIN();
