#include <gtest/gtest.h>

#include <memory>

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "vehicle/VehicleEffects.h"

namespace sc {
namespace {

// A car moved by hand along +z (the way a path mover moves traffic), over a ground that is
// grass or asphalt, with or without a road (a look only, as in the levels) laid over it.
class VehicleEffectsTest : public ::testing::Test {
protected:
    VehicleEffectsTest() : engine(log) {
        log.setEcho(false);
        installPlatform(engine);
        registerGameTypes(engine.types());
        grass->name = "Grass";
        asphalt->name = "Asphalt";
    }

    void build(const MaterialRef& groundLook, bool road = false) {
        GameObject& ground = engine.createObject("Ground");
        ground.add<PlaneCollider>();
        ground.add<MeshRenderer>().materials = {groundLook};
        if (road) layRoad();
        addCar();
    }

    void layRoad() {
        GameObject& strip = engine.createObject("Road");
        strip.setPosition({0, 0.005f, 0});
        strip.setLocalScale({8, 0.01f, 400});
        strip.add<MeshRenderer>().materials = {asphalt};
    }

    void addCar() {
        car = &engine.createObject("Car");
        car->setActive(false);
        car->setPosition({0, 0.5f, 0});
        exhaust = &emitterUnder(*car, "Exhaust", {0.5f, 0, -2});
        dust = &emitterUnder(*car, "Dust", {0, -0.4f, -1.5f});
        sparks = &emitterUnder(*car, "Sparks", {0, 0, 0});
        sparks->playOnAwake = false;
        fx = &car->add<VehicleEffects>();
        fx->exhaust = exhaust;
        fx->dust = {Ref<ParticleEmitter>(dust)};
        fx->sparks = sparks;
        fx->looseGround = {grass};
        fx->roadSurfaces = {asphalt};
        car->setActive(true);
    }

    ParticleEmitter& emitterUnder(GameObject& parent, const char* name, Vec3 at) {
        GameObject& o = engine.createObject(name);
        o.setParent(&parent, false);
        o.setLocalPosition(at);
        return o.add<ParticleEmitter>();
    }

    // Drives for `seconds` with the speed (m/s) the function gives at each moment.
    template <class F> void drive(float seconds, F speedAt) {
        const int n = int(seconds * 60);
        for (int i = 0; i < n; ++i) {
            const float v = speedAt(float(i) / 60.0f);
            car->setPosition(car->position() + Vec3(0, 0, v / 60.0f));
            engine.frame();
        }
    }

    Log log;
    Engine engine;
    MaterialRef grass = std::make_shared<Material>(), asphalt = std::make_shared<Material>();
    GameObject* car = nullptr;
    ParticleEmitter *exhaust = nullptr, *dust = nullptr, *sparks = nullptr;
    VehicleEffects* fx = nullptr;
};

TEST_F(VehicleEffectsTest, ExhaustThickensWhileAcceleratingAndSettlesWhenCruising) {
    build(asphalt);
    drive(1, [](float) { return 0.0f; });
    EXPECT_NEAR(exhaust->rate, fx->idleSmoke, 0.5f) << "standing: the engine ticks over";
    drive(1.5f, [](float t) { return 6 * t; }); // 6 m/s²
    EXPECT_GT(exhaust->rate, fx->idleSmoke + fx->throttleSmoke * 0.7f);
    EXPECT_LE(exhaust->rate, fx->idleSmoke + fx->throttleSmoke);
    drive(2, [](float) { return 9.0f; });
    EXPECT_NEAR(exhaust->rate, fx->idleSmoke, 1.0f) << "cruising";
    EXPECT_NEAR(fx->speedKmh(), 9 * 3.6f, 1.0f);
}

// Dust from the wheels: on a road only when fast, on grass as soon as the car rolls.
TEST_F(VehicleEffectsTest, WheelsThrowDustWhenFastOrOnLooseGround) {
    struct Case {
        const char* what;
        bool onGrass, roadOver;
        float kmh;
        bool dusty;
    };
    const Case cases[] = {
        {"asphalt, town speed", false, false, 40, false},
        {"asphalt, well past the threshold", false, false, 130, true},
        {"grass, standing", true, false, 0, false},
        {"grass, walking pace", true, false, 20, true},
        {"a road laid over the grass, town speed", true, true, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.clearScene();
        build(c.onGrass ? grass : asphalt, c.roadOver);
        drive(1.5f, [&](float) { return c.kmh / 3.6f; });
        EXPECT_EQ(fx->onLooseGround(), c.onGrass && !c.roadOver);
        if (c.dusty) EXPECT_GT(dust->rate, fx->dustRate * 0.3f);
        else EXPECT_EQ(dust->rate, 0.0f);
    }
}

// Cars share one look-up of the roads; one that starts after a road was laid still sees it.
TEST_F(VehicleEffectsTest, ACarStartedAfterARoadWasLaidSeesIt) {
    build(grass);
    VehicleEffects* first = fx;
    drive(1, [](float) { return 5.0f; });
    EXPECT_TRUE(first->onLooseGround());
    layRoad();
    addCar();
    drive(1, [](float) { return 5.0f; });
    EXPECT_FALSE(fx->onLooseGround()) << "the new car is on the road";
    EXPECT_EQ(dust->rate, 0.0f);
}

// Sparks fly off the struck face in proportion to how hard the knock was; a car sliding along
// the ground or a wall throws none.
TEST_F(VehicleEffectsTest, KnocksThrowSparksAtTheContact) {
    build(asphalt);
    struct Case {
        const char* what;
        Vec3 relativeVelocity, normal;
        int sparks;
    };
    const Case cases[] = {
        {"gentle nudge", {0, 0, 2}, {0, 0, -1}, 0},
        {"crash into a wall at the threshold", {0, 0, 4}, {0, 0, -1}, 20},
        {"crash at twice it", {0, 0, -8}, {0, 0, 1}, 40},
        {"very hard crash: capped", {30, 0, 0}, {-1, 0, 0}, 60},
        {"rolling along the ground", {0, -0.5f, 20}, {0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sparks->takeBurst();
        Collision hit;
        hit.point = {1, 0.6f, 2};
        hit.relativeVelocity = c.relativeVelocity;
        hit.normal = c.normal;
        fx->onCollisionEnter(hit);
        EXPECT_EQ(sparks->pendingBurst(), c.sparks);
        if (c.sparks > 0) {
            EXPECT_LT(glm::length(sparks->object().position() - hit.point), 1e-4f);
            EXPECT_GT(glm::dot(sparks->object().up(), c.normal), 0.999f) << "they fly off the struck face";
        }
    }
}

} // namespace
} // namespace sc
