// The camera shots of the levels a player plays, as the player sees them.
#include "tests/level/LevelTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace sc::test {
namespace {

bool onScreen(const Engine& engine, const Camera& camera, const Vec3& world) {
    const Vec3 p = camera.worldToScreenPoint(engine, world);
    return p.z > camera.nearClip && p.x >= 0 && p.x <= float(engine.screenWidth()) && p.y >= 0 &&
           p.y <= float(engine.screenHeight());
}

// Level 2's ramp: the slow-motion shot shows the car jumping, from the shot's first frame on,
// not the empty road ahead of it.
TEST_F(GamePlayWorld, TheStuntShotFramesTheCarFromItsFirstFrame) {
    loadLevel(2);
    startMission();
    Input::of(engine).holdAxis("Vertical", 1);
    int n = 0;
    while (engine.time().timeScale >= 1 && n < 900) engine.frame(), ++n;
    Input::of(engine).releaseAxis("Vertical");
    ASSERT_LT(n, 900) << "the car reached the stunt volume";
    const GameObject& car = find("car1");
    const Camera& camera = *find("Main Camera").get<Camera>();
    EXPECT_TRUE(onScreen(engine, camera, car.position())) << "first frame of the shot";
    // And it stays on the car through the jump.
    for (int i = 0; i < 10 && engine.time().timeScale < 1; ++i) {
        frames(60);
        EXPECT_TRUE(onScreen(engine, camera, car.position())) << "after " << (i + 1) << " s";
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

} // namespace
} // namespace sc::test
