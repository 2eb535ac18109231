// The road world in the levels a player plays: every traffic loop keeps going.
#include <map>

#include "tests/level/LevelTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "road/EbablePahtakScript.h"
#include "road/PoliceAlertLight.h"
#include "road/PoliceMover.h"
#include "road/SpeedLow.h"
#include "road/TrafficCollision.h"
#include "shell/VehicleManager.h"

namespace sc::test {
namespace {

class RoadLevels : public GamePlayWorld, public ::testing::WithParamInterface<int> {};

// A route that ended in a dead end would jam for good once every car had paused behind the
// first; looped, the traffic still moves two minutes in. The player's cars are taken off the
// road, the police chase called off and the clock stopped so that nothing but the traffic
// itself can hold it up.
TEST_P(RoadLevels, TrafficStillMovesAfterTwoMinutes) {
    loadLevel(GetParam());
    startMission();
    timer().setEnabled(false);
    for (const char* name : {"car1", "car2", "car3", "car4", "Car blue_1", "Car blue_2", "LoadedTruck"}) {
        GameObject& car = find(name);
        if (auto* rb = car.get<RigidBody>()) rb->isKinematic = true;
        car.setPosition(car.position() + Vec3(0, 40, 0));
    }
    std::vector<GameObject*> cars;
    engine.forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.get<TrafficCollision>()) cars.push_back(&o);
        if (auto* chase = o.get<PoliceMover>()) chase->setEnabled(false);
    }, false);
    if (cars.empty()) GTEST_SKIP() << "no traffic in level " << GetParam();
    frames(120 * 60);
    ASSERT_EQ(engine.time().timeScale, 1) << "the level ended";
    // Over a whole signal cycle and more, each car drives on: the way it has come, summed up
    // (a car going round may well be back where it was).
    std::map<GameObject*, float> driven;
    std::map<GameObject*, Vec3> at;
    for (GameObject* c : cars) at[c] = c->position();
    for (int i = 0; i < 25 * 4; ++i) {
        frames(15);
        for (GameObject* c : cars) {
            driven[c] += glm::length(c->position() - at[c]);
            at[c] = c->position();
        }
    }
    for (GameObject* c : cars) EXPECT_GT(driven[c], 20) << c->path() << " is stuck at " << c->position().x << " " << c->position().z;
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RoadLevels, ::testing::Range(0, 8));

// Each level brings in one new thing where it is the only new one: the railway crossing first in
// level 5 (met again in 7), the police and the fuel in level 7, and none of them anywhere else.
TEST_F(GamePlayWorld, TheRailwayPoliceAndFuelAreInTheirLevels) {
    struct Row { int level; int gates; int police; bool fuel; };
    const Row rows[] = {{0, 0, 0, false}, {1, 0, 0, false}, {2, 0, 0, false}, {3, 0, 0, false},
                        {4, 0, 0, false}, {5, 1, 0, false}, {7, 1, 2, true}};
    for (const Row& row : rows) {
        loadLevel(row.level);
        startMission();
        int gates = 0, police = 0;
        engine.forEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (o.get<EbablePahtakScript>()) ++gates;
            if (o.get<PoliceAlertLight>()) ++police;
        }, false);
        bool fuel = false;
        for (const Ref<GameObject>& car : find("VManager").get<VehicleManager>()->ourvehicles)
            if (GameObject* o = car.get(); o && o->activeInHierarchy() && o->get<SpeedLow>()) fuel = true;
        EXPECT_EQ(gates, row.gates) << "level " << row.level;
        EXPECT_EQ(police, row.police) << "level " << row.level;
        EXPECT_EQ(fuel, row.fuel) << "level " << row.level;
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

} // namespace
} // namespace sc::test
