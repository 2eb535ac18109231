// The road world in the levels a player plays: every traffic loop keeps going.
#include <map>

#include "tests/level/LevelTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "road/PoliceMover.h"
#include "road/TrafficCollision.h"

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

} // namespace
} // namespace sc::test
