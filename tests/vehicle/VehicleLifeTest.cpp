// Prices, thresholds and small rules of the player vehicle's life: stars for a win, nitro for
// stars, health for cash, the free car's engine note, the upright reset, pick-ups and paint.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/app/PlatformTypes.h"
#include "level/LevelReward.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/CarControllerFree.h"
#include "vehicle/HurdleDetection.h"
#include "vehicle/PickUp.h"
#include "vehicle/PlayerControl.h"
#include "vehicle/PlayerManager.h"
#include "vehicle/VelocityCollider.h"

namespace sc::test {
namespace {

// Three stars need strictly more than half the limit and two need more than a quarter: of 70
// seconds, 35 gives two and 17.5 gives one. A limit of 0 needs its own rule, since 10 seconds left
// would otherwise count as more than half. Running over time still gives one star.
TEST(LevelReward, StarsByTheTimeLeftAtAndAroundEachThreshold) {
    struct Row {
        float left, limit;
        int stars;
    };
    const std::vector<Row> rows = {
        {70, 70, 3},    {35.01f, 70, 3}, {35, 70, 2}, {17.51f, 70, 2}, {17.5f, 70, 1},
        {0.1f, 70, 1},  {-0.5f, 70, 1},  {26, 50, 3}, {25, 50, 2},     {12.5f, 50, 1},
        {10, 0, 1}, // a level without a clock
    };
    for (const Row& r : rows) EXPECT_EQ(starsForTimeLeft(r.left, r.limit), r.stars) << r.left << " of " << r.limit;
}

class VehicleLife : public ::testing::Test {
protected:
    VehicleLife() : engine(log) {
        log.setEcho(false);
        installPlatform(engine);
        registerGameTypes(engine.types());
        // The count is static and would carry over from one test to the next.
        SharedFields::PickUp::totalCollectedBottles = 0;
    }
    GameObject& make(const std::string& name) {
        GameObject& o = engine.createObject(name);
        return o;
    }
    // Steps whole frames until the engine's clock has moved by at least s, so the real span can be
    // up to a frame longer. The small margin stops a sum that lands a hair short, such as three
    // frames for 0.05, from costing one frame more.
    void runSeconds(double s) {
        const double until = engine.time().time + s;
        while (engine.time().time + 1e-9 < until) engine.frame();
    }
    SettingsStore& settings() { return engine.settings(); }

    Log log;
    Engine engine;
};

TEST_F(VehicleLife, NitroForStarsAtAndAroundEachPrice) {
    // The control has no button, text or panels attached, so buying also has to work with those
    // references unset.
    PlayerControl& pc = make("Rover").add<PlayerControl>();
    struct Row {
        // A pointer to the purchase method lets one table cover all three offers.
        void (PlayerControl::*buy)();
        int stars, starsAfter, nitroAfter;
    };
    // The prices are 5, 10 and 15 stars for 100, 200 and 400 nitro. One star short changes neither
    // the stars nor the nitro, and anything above the price stays in the store: 40 - 15 = 25.
    const std::vector<Row> rows = {
        {&PlayerControl::_5stars, 4, 4, 30},     {&PlayerControl::_5stars, 5, 0, 100},
        {&PlayerControl::_5stars, 6, 1, 100},    {&PlayerControl::_10stars, 9, 9, 30},
        {&PlayerControl::_10stars, 10, 0, 200},  {&PlayerControl::_15stars, 14, 14, 30},
        {&PlayerControl::_15stars, 15, 0, 400},  {&PlayerControl::_15stars, 40, 25, 400},
    };
    for (const Row& r : rows) {
        settings().setInt("Stars", r.stars);
        pc.NitroValue = 30; // replaced, not topped up
        (pc.*r.buy)();
        EXPECT_EQ(settings().getInt("Stars"), r.starsAfter) << r.stars << " stars";
        EXPECT_EQ(pc.NitroValue, r.nitroAfter) << r.stars << " stars";
    }
}

TEST_F(VehicleLife, HealthForCashAtAndAroundEachPrice) {
    HurdleDetection& hd = make("Car").add<HurdleDetection>();
    struct Row {
        void (HurdleDetection::*buy)();
        int cash, cashAfter;
        float healthAfter;
    };
    // The prices are 70, 100, 150 and 200 cash. One short leaves cash and health alone, and 151
    // leaves 1. Despite its name, _1Health sets health to the full 100.
    const std::vector<Row> rows = {
        {&HurdleDetection::_25Health, 69, 69, 60},    {&HurdleDetection::_25Health, 70, 0, 25},
        {&HurdleDetection::_50Health, 99, 99, 60},    {&HurdleDetection::_50Health, 100, 0, 50},
        {&HurdleDetection::_75Health, 149, 149, 60},  {&HurdleDetection::_75Health, 151, 1, 75},
        {&HurdleDetection::_1Health, 199, 199, 60},   {&HurdleDetection::_1Health, 200, 0, 100},
    };
    for (const Row& r : rows) {
        settings().setInt("Cash", r.cash);
        hd.health = 60; // replaced, not added to: 25 lowers it
        (hd.*r.buy)();
        EXPECT_EQ(settings().getInt("Cash"), r.cashAfter) << r.cash << " cash";
        EXPECT_FLOAT_EQ(hd.health, r.healthAfter) << r.cash << " cash";
    }
}

TEST_F(VehicleLife, ABurntCarCannotBeBoughtBack) {
    GameObject& car = make("Car");
    car.add<RigidBody>();
    HurdleDetection& hd = car.add<HurdleDetection>();
    engine.frame();
    hd.Hit(100);
    // More than enough for the dearest purchase, so a refusal can only come from the car's state.
    settings().setInt("Cash", 500);
    hd._1Health();
    EXPECT_EQ(settings().getInt("Cash"), 500);
    EXPECT_LE(hd.health, 0);
}

TEST_F(VehicleLife, TheUprightResetKeepsTheHeadingAndHoldsTheBodyForATenthOfASecond) {
    GameObject& car = make("Car");
    RigidBody& rb = car.add<RigidBody>();
    rb.useGravity = false;
    HurdleDetection& hd = car.add<HurdleDetection>();
    engine.frame();
    // The starts mix pitch and roll with different headings, among them a car almost on its side
    // and one that is only pitched.
    const std::vector<Vec3> starts = {{20, 75, -15}, {-40, 200, 30}, {0, -90, 89}, {10, 0, 0}};
    for (const Vec3& e : starts) {
        car.setEulerAngles(e);
        hd.ResetPhysics();
        const Vec3 after = car.eulerAngles();
        // The wanted heading goes through the same conversion as the measured one, because one
        // rotation can be written as different angles, such as 200 and -160.
        const Vec3 wanted = toEuler(fromEuler({0, e.y, 0}));
        EXPECT_NEAR(after.x, 0, 1e-3) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(after.z, 0, 1e-3);
        EXPECT_NEAR(after.y, wanted.y, 1e-3);
        EXPECT_TRUE(rb.isKinematic);
        // At 60 frames a second this runs five frames, about 0.083 s, so the body is still held.
        // The next call brings the total to eight frames, about 0.133 s, past the tenth of a
        // second.
        runSeconds(0.07);
        EXPECT_TRUE(rb.isKinematic);
        runSeconds(0.05);
        EXPECT_FALSE(rb.isKinematic);
    }
}

TEST_F(VehicleLife, OneCarCountsOnceWhenTwoCollidersEnterItInOneStep) {
    PickUp& pu = make("Truck").add<PickUp>();
    GameObject& target = make("Target");
    target.tag = "Pick Up";
    Collider& c = target.add<BoxCollider>();
    engine.frame();
    pu.onTriggerEnter(c);
    pu.onTriggerEnter(c); // the same car through a second collider of the vehicle
    // Both calls come before the next frame, while the target still exists, so the second has to
    // be recognised as a repeat.
    EXPECT_EQ(PickUp::totalCollectedBottles, 1);
    // The collected object is gone once this frame has run.
    engine.frame();
    EXPECT_EQ(engine.findAny("Target"), nullptr);
}

TEST_F(VehicleLife, TheVelocityColliderRecordsTheBodyAboveTheEnteringCollider) {
    VelocityCollider& vc = make("Gate").add<VelocityCollider>();
    GameObject& truck = make("Truck");
    RigidBody& rb = truck.add<RigidBody>();
    // The bumper has a collider but no body of its own, so the velocity has to be taken from the
    // truck above it.
    GameObject& part = engine.createObject("Bumper", &truck);
    Collider& c = part.add<BoxCollider>();
    rb.setVelocity({1, 2, 3});
    vc.onTriggerEnter(c);
    // The velocity is a static member, so there is one value for all gates and it stays set after
    // this test.
    EXPECT_EQ(VelocityCollider::currentVelocity, Vec3(1, 2, 3));
}

TEST_F(VehicleLife, ThePaintFollowsTheStoredColourAndOnlyZeroToTwo) {
    // The materials are registered once, before the loop, and are still found by name after each
    // clearScene.
    for (const char* name : {"Red", "Blue", "Green", "Scene"}) {
        Material m;
        m.name = name;
        engine.resources().addMaterial(m);
    }
    // 1 picks the second entry of bodyMaterials, Blue. 3 is just past the end and -1 below the
    // start, and both must leave the model as it was.
    for (int selected : {1, 3, -1}) {
        engine.clearScene();
        settings().setInt("SelectedHorse", selected);
        GameObject& player = make("Player");
        GameObject& model = engine.createObject("Model", &player);
        for (int i = 0; i < 7; ++i) {
            GameObject& p = engine.createObject("Part" + std::to_string(i), &model);
            // Parts 1 to 4 carry their mesh on a child and the others on themselves, so the
            // painter has to handle both layouts.
            GameObject& mesh = (i >= 1 && i <= 4) ? engine.createObject("Mesh", &p) : p;
            // Two slots in each mesh, so the checks can tell that only the first is painted.
            mesh.add<MeshRenderer>().materials = {engine.resources().material("Scene"), engine.resources().material("Scene")};
        }
        GameObject& painter = make("Painter");
        // Kept inactive until the player and the materials are set, so the painter does not start
        // with empty fields.
        painter.setActive(false);
        PlayerManager& pm = painter.add<PlayerManager>();
        pm.player.reset(&player);
        pm.bodyMaterials = {engine.resources().material("Red"), engine.resources().material("Blue"),
                            engine.resources().material("Green")};
        painter.setActive(true);
        engine.frame();
        const std::string body = selected == 1 ? "Blue" : "Scene";
        EXPECT_EQ(model.child(5)->get<MeshRenderer>()->materials[0]->name, body) << selected;
        EXPECT_EQ(model.child(2)->child(0)->get<MeshRenderer>()->materials[0]->name, body) << selected;
        // Part 0 is no body part and keeps its material for every stored value.
        EXPECT_EQ(model.child(0)->get<MeshRenderer>()->materials[0]->name, "Scene") << selected;
        EXPECT_EQ(model.child(5)->get<MeshRenderer>()->materials[1]->name, "Scene") << selected;
    }
}

TEST(EngineNote, PitchBandsAndGearChanges) {
    struct Row {
        float pitchIn, speed, vertical;
        float pitch, volume;
    };
    const float dt = 0.5f;
    // With throttle, the old pitch is ignored and speed alone sets the new one. In the first band
    // it is 0.1 plus 0.01 for each km/h above 5, so 45 gives 0.5; just past 45 it restarts from
    // 0.3, so 46 gives 0.31. Coasting instead starts from the old pitch: 1.0 - 0.1 * 0.5 = 0.95.
    // The floor is tested before the step, so 0.36 may still fall to 0.31 while 0.34 stays.
    const std::vector<Row> rows = {
        {1.4f, 0, 0, 0.15f, 0.8f},       {1.4f, 5, 1, 0.15f, 0.8f},     // idle
        {1.4f, 6, 1, 0.11f, 0.8f},       {1.4f, 45, 1, 0.5f, 0.8f},     // first band
        {1.4f, 46, 1, 0.31f, 0.8f},      {1.4f, 85, 1, 0.7f, 0.8f},     // drop at 45, second band
        {1.4f, 86, 1, 0.41333f, 0.8f},   {1.4f, 115, 1, 0.8f, 0.8f},    // drop at 85
        {1.4f, 116, -1, 0.51333f, 0.8f}, {1.4f, 145, 1, 0.9f, 0.8f},    // drop at 115, reversing too
        {1.4f, 146, 1, 1.12f, 0.8f},     {1.4f, 165, 1, 1.5f, 0.8f},    // the last band climbs to 1.5
        {0.2f, 166, 1, 1.5f, 0.8f},                                     // above 165
        {1.0f, 100, 0, 0.95f, 0.5f},     {0.36f, 40, 0, 0.31f, 0.5f},   // coasting sinks 0.1/s
        {0.34f, 100, 0, 0.34f, 0.5f},                                   // ... down to about 0.35
        {0.7f, 20, 0, 0.7f, 0.8f},                                      // slow, no throttle: stays
    };
    for (const Row& r : rows) {
        const EngineNote n = engineNote(r.pitchIn, r.speed, r.vertical, dt);
        EXPECT_NEAR(n.pitch, r.pitch, 1e-4) << r.speed << " km/h, throttle " << r.vertical;
        EXPECT_FLOAT_EQ(n.volume, r.volume) << r.speed << " km/h, throttle " << r.vertical;
    }
}

// nearbyint follows the current rounding mode, by default to the nearest even number on a tie;
// std::round would turn 12.5 into 13.
TEST(EngineNote, ShownSpeedRoundsHalvesToEven) {
    // What the car shows for 12.5 and 13.5 km/h.
    EXPECT_EQ(std::nearbyint(12.5f), 12);
    // This second half goes up, which rules out plain truncation as the reason for the 12 above.
    EXPECT_EQ(std::nearbyint(13.5f), 14);
}

} // namespace
} // namespace sc::test
