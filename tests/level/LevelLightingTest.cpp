/*
 * Checks that a level's lighting takes over the shared sun and sky while its object is active and
 * gives back their earlier values afterwards. Two levels are built by hand, each with a lamp that
 * starts switched off, and the dusk one also has a headlight. Switching the dusk level on, off and
 * on again shows that just its own lamps follow it, and that the change can be repeated.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "level/LevelLighting.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace sc {
namespace {

// Two levels in one scene share the sun and the sky; only the dusk one lights its lamps.
TEST(LevelLightingTest, DuskComesWithItsLevelAndGoesWithIt) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    installPlatform(engine);
    registerGameTypes(engine.types());

    Light& sun = engine.createObject("Sun").add<Light>();
    sun.lightType = Light::Type::Directional;
    sun.intensity = 1.1f;
    Camera& sky = engine.createObject("Main Camera").add<Camera>();
    const Color daySky = sky.backgroundColor;

    auto lampIn = [&](GameObject& level, const char* name) -> Light& {
        GameObject& lamp = engine.createObject("StreetLamp");
        lamp.setParent(&level, false);
        GameObject& bulb = engine.createObject(name);
        bulb.setParent(&lamp, false);
        Light& l = bulb.add<Light>();
        l.setEnabled(false);
        return l;
    };
    GameObject& day = engine.createObject("Day level");
    Light& dayLamp = lampIn(day, "LampLight");
    GameObject& dusk = engine.createObject("Dusk level");
    // Hidden before the lighting is added and linked, so that the first activation finds its sun
    // and sky set.
    dusk.setActive(false);
    Light& duskLamp = lampIn(dusk, "LampLight");
    Light& headlight = lampIn(dusk, "Headlight"); // another light of the level keeps its own state
    LevelLighting& lighting = dusk.add<LevelLighting>();
    lighting.sun = &sun;
    lighting.sky = &sky;

    // No frame is run in this test: the changes have to come from the activation itself.
    dusk.setActive(true);
    EXPECT_FLOAT_EQ(sun.intensity, lighting.sunIntensity);
    EXPECT_EQ(sun.color, lighting.sunColor);
    EXPECT_EQ(sky.backgroundColor, lighting.skyColor);
    EXPECT_TRUE(duskLamp.enabled());
    EXPECT_FALSE(headlight.enabled());
    EXPECT_FALSE(dayLamp.enabled()) << "lamps of other levels stay off";

    dusk.setActive(false);
    EXPECT_FLOAT_EQ(sun.intensity, 1.1f);
    // White is the colour the sun had before dusk, as the test never set another.
    EXPECT_EQ(sun.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(sky.backgroundColor, daySky);
    EXPECT_FALSE(duskLamp.enabled());

    dusk.setActive(true); // played again
    EXPECT_FLOAT_EQ(sun.intensity, lighting.sunIntensity);
    EXPECT_TRUE(duskLamp.enabled());
}

} // namespace
} // namespace sc
