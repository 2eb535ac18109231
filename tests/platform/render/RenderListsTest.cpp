/*
 * Checks that the engine's render lists hold just the components that are live. Each test creates
 * objects on a real engine, switches, destroys or clears them, then reads the lists again through
 * the fixture. Nothing is drawn, so no window is needed.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderLists.h"
#include "platform/render/SpriteRenderer.h"

namespace sc::test {
namespace {

class RenderListsTest : public ::testing::Test {
protected:
    RenderListsTest() : engine(log) {
        log.setEcho(false);
        installPlatform(engine);
    }
    const RenderLists& lists() { return RenderLists::of(engine); }
    // Compares addresses and stops at the first match, so it cannot notice a component listed
    // twice; the size checks beside it do that.
    bool listed(const MeshRenderer* r) {
        const auto& m = lists().meshes();
        return std::find(m.begin(), m.end(), r) != m.end();
    }

    // Declared before the engine, which is constructed from it and so must also be destroyed
    // first.
    Log log;
    Engine engine;
};

// Each way a drawable stops being live takes it out of its list, and coming back puts it in
// once; the other types follow the same path.
TEST_F(RenderListsTest, EachTypeFollowsItsComponentsGoingLiveAndStopping) {
    GameObject& parent = engine.createObject("Parent");
    GameObject& o = engine.createObject("Thing", &parent);
    MeshRenderer& mesh = o.add<MeshRenderer>();
    Camera& cam = o.add<Camera>();
    Light& light = o.add<Light>();
    ParticleEmitter& fire = o.add<ParticleEmitter>();
    SpriteRenderer& sprite = o.add<SpriteRenderer>();
    // The one object carries one component of each type, so n is 1 while it is live and 0
    // otherwise; a 2 would mean a double entry.
    auto all = [&](size_t n) {
        EXPECT_EQ(lists().meshes().size(), n);
        EXPECT_EQ(lists().cameras().size(), n);
        EXPECT_EQ(lists().lights().size(), n);
        EXPECT_EQ(lists().emitters().size(), n);
        EXPECT_EQ(lists().sprites().size(), n);
    };
    all(1);
    parent.setActive(false); // a parent's switch reaches the child's components
    all(0);
    parent.setActive(true);
    all(1);
    for (Component* c : std::initializer_list<Component*>{&mesh, &cam, &light, &fire, &sprite}) c->setEnabled(false);
    all(0);
    for (Component* c : std::initializer_list<Component*>{&mesh, &cam, &light, &fire, &sprite}) c->setEnabled(true);
    o.setActive(false);
    o.setActive(true); // enabled and activated again: still listed once
    all(1);
    engine.destroy(&o);
    // The lists are read only after a frame has run, so the test does not require destroy to take
    // effect at once.
    engine.frame();
    all(0);
}

TEST_F(RenderListsTest, TakingMeshesOutInAnyOrderKeepsTheRestListed) {
    std::vector<MeshRenderer*> meshes;
    for (int i = 0; i < 5; ++i) meshes.push_back(&engine.createObject("M" + std::to_string(i)).add<MeshRenderer>());
    // The middle one, then the one moved into its place, then the first and the last.
    for (int i : {2, 4, 0, 3}) {
        // If a gap is filled by the last entry, the order goes 0 1 2 3 4, then 0 1 4 3, 0 1 3, 3
        // 1, and finally 1.
        meshes[size_t(i)]->object().setActive(false);
        EXPECT_FALSE(listed(meshes[size_t(i)])) << i;
    }
    ASSERT_EQ(lists().meshes().size(), 1u);
    EXPECT_TRUE(listed(meshes[1]));
    for (int i : {3, 0}) meshes[size_t(i)]->object().setActive(true);
    // Three entries, with three different renderers found below, leave no room for a duplicate.
    EXPECT_EQ(lists().meshes().size(), 3u);
    for (int i : {0, 1, 3}) EXPECT_TRUE(listed(meshes[size_t(i)])) << i;
}

TEST_F(RenderListsTest, InactiveAtCreationIsNotListedAndAClearedSceneLeavesNothing) {
    GameObject& off = engine.createObject("Off");
    // Switched off before the components are added, so they never have a live moment.
    off.setActive(false);
    off.add<MeshRenderer>();
    off.add<Camera>();
    EXPECT_TRUE(lists().meshes().empty());
    EXPECT_TRUE(lists().cameras().empty());
    engine.createObject("On").add<MeshRenderer>();
    engine.createObject("Sun").add<Light>().lightType = Light::Type::Directional;
    // Unlike the destroy case, the lists must be empty straight away, with no frame in between.
    engine.clearScene();
    EXPECT_TRUE(lists().meshes().empty());
    EXPECT_TRUE(lists().lights().empty());
}

} // namespace
} // namespace sc::test
