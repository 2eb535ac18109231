#include <gtest/gtest.h>

#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticleField.h"

namespace sc::test {
namespace {

class ParticleFieldTest : public ::testing::Test {
protected:
    ParticleFieldTest() : engine(log) { installPlatform(engine); log.setEcho(false); }

    ParticleEmitter& emitter(float rate, float lifetime = 5) {
        GameObject& o = engine.createObject("Fire");
        o.setActive(false);
        ParticleEmitter& e = o.add<ParticleEmitter>();
        e.rate = rate;
        e.lifetime = lifetime;
        o.setActive(true);
        return e;
    }
    void run(std::vector<ParticleEmitter*> live, int steps, float dt = 0.1f) {
        for (int i = 0; i < steps; ++i) field.update(live, dt);
    }

    Log log;
    Engine engine;
    ParticleField field;
};

TEST_F(ParticleFieldTest, PlayingEmitterSpawnsAtItsRate) {
    ParticleEmitter& e = emitter(20);
    run({&e}, 10); // one second
    EXPECT_EQ(field.count(), 20u);
}

TEST_F(ParticleFieldTest, StoppedEmitterSpawnsNoMoreAndItsParticlesLiveOutTheirTime) {
    ParticleEmitter& e = emitter(20, 1);
    run({&e}, 5);
    const size_t before = field.count();
    EXPECT_GT(before, 0u);
    e.stop();
    run({&e}, 1);
    EXPECT_LE(field.count(), before);
    EXPECT_GT(field.count(), 0u);
    run({&e}, 13); // past the longest lifetime (1.2 × 1 s)
    EXPECT_EQ(field.count(), 0u);
}

TEST_F(ParticleFieldTest, EmitterThatIsNoLongerLiveTakesItsParticles) {
    ParticleEmitter& a = emitter(20);
    ParticleEmitter& b = emitter(20);
    run({&a, &b}, 5);
    run({&b}, 1); // a's object went inactive
    EXPECT_TRUE(field.particlesOf(a).empty());
    EXPECT_FALSE(field.particlesOf(b).empty());
}

TEST_F(ParticleFieldTest, NoTimeMeansNoChange) {
    ParticleEmitter& e = emitter(20);
    run({&e}, 3);
    const auto before = field.particlesOf(e);
    run({&e}, 10, 0.0f);
    const auto after = field.particlesOf(e);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].position, after[i].position);
}

TEST_F(ParticleFieldTest, ParticlesRiseAlongTheObjectsUpAndFade) {
    ParticleEmitter& e = emitter(30, 2);
    e.object().setEulerAngles({0, 0, 180}); // upside down: "up" is -y
    run({&e}, 10);
    float y = 0;
    for (auto& p : field.particlesOf(e)) {
        y += p.position.y;
        EXPECT_LE(p.color.a, e.color.a);
    }
    EXPECT_LT(y / float(field.particlesOf(e).size()), -0.2f);
}

TEST_F(ParticleFieldTest, EachEmitterIsCapped) {
    ParticleEmitter& e = emitter(1e6f, 100);
    run({&e}, 3);
    EXPECT_EQ(field.count(), ParticleField::kMaxPerEmitter);
}

TEST_F(ParticleFieldTest, AllEmittersTogetherStayWithinTheBudget) {
    std::vector<ParticleEmitter*> many;
    for (int i = 0; i < 10; ++i) many.push_back(&emitter(1e5f, 100));
    run(many, 3);
    EXPECT_EQ(field.count(), ParticleField::kBudget);
    for (ParticleEmitter* e : many) e->maxParticles = 20;
    field.clear();
    run(many, 3);
    EXPECT_EQ(field.count(), 200u) << "each emitter's own cap";
}

// A burst comes all at once, whether or not the emitter plays, and only once.
TEST_F(ParticleFieldTest, BurstSpawnsAtOnceEvenWhenNotPlaying) {
    ParticleEmitter& e = emitter(0, 1);
    e.stop();
    e.emit(30);
    run({&e}, 1, 0.01f);
    EXPECT_EQ(field.count(), 30u);
    run({&e}, 1, 0.01f);
    EXPECT_EQ(field.count(), 30u);
    e.emit(5);
    e.object().setActive(false); // asked for, then gone: nothing is owed when it comes back
    e.object().setActive(true);
    run({&e}, 1, 0.01f);
    EXPECT_EQ(field.count(), 30u);
}

// Sparks: fast along up, pulled down, shrinking; they end below where they went up.
TEST_F(ParticleFieldTest, SpeedGravityAndScaleShapeTheFlight) {
    ParticleEmitter& e = emitter(0, 2);
    e.speed = 6;
    e.spread = 0;
    e.gravity = 9.8f;
    e.startScale = 1;
    e.endScale = 0.2f;
    e.emit(20);
    run({&e}, 1, 0.05f);
    float rising = 0;
    for (auto& p : field.particlesOf(e)) rising += p.velocity.y;
    EXPECT_GT(rising / 20, 4.0f);
    run({&e}, 15, 0.1f); // 1.55 s of flight
    const auto late = field.particlesOf(e);
    ASSERT_FALSE(late.empty());
    for (auto& p : late) {
        EXPECT_LT(p.velocity.y, 0.0f);
        EXPECT_LT(p.size, 0.6f * e.size);
    }
}

TEST_F(ParticleFieldTest, EmittersBeyondTheViewersReachSpawnNothing) {
    ParticleEmitter& nearby = emitter(20);
    ParticleEmitter& distant = emitter(20);
    distant.object().setPosition({0, 0, 300});
    field.setViewer({0, 2, -5}, 120);
    run({&nearby, &distant}, 10);
    EXPECT_EQ(field.particlesOf(nearby).size(), 20u);
    EXPECT_TRUE(field.particlesOf(distant).empty());
}

// Seen from far enough, a puff is a pixel or two: its emitter spawns nothing, while a bigger
// one as far away, and a small one near the camera, emit as before.
TEST_F(ParticleFieldTest, EmittersWhosePuffsWouldBeAFewPixelsSpawnNothing) {
    struct Case {
        const char* what;
        float distance, size;
        std::size_t spawned;
    };
    const float pixelsPerMetre = 300; // a puff of 1 m is 3 pixels across at 100 m
    const std::vector<Case> cases = {
        {"small and near", 5, 0.5f, 20},
        {"small and far", 110, 1, 0},
        {"big and as far", 110, 4, 20},
        {"big but past the reach", 130, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleEmitter& e = emitter(20);
        e.size = c.size;
        e.object().setPosition({0, 0, c.distance});
        field.clear();
        field.setViewer({0, 0, 0}, 120, pixelsPerMetre);
        run({&e}, 10);
        EXPECT_EQ(field.particlesOf(e).size(), c.spawned);
        e.object().setActive(false);
    }
}

// A town's far traffic could take the whole budget before the smoke by the camera is spawned:
// the near emitters go first, and the farther ones leave them room.
TEST_F(ParticleFieldTest, NearEmittersKeepTheirShareWhenFarOnesWouldFillTheBudget) {
    std::vector<ParticleEmitter*> live;
    for (int i = 0; i < 4; ++i) {
        ParticleEmitter& far = emitter(1e5f, 100);
        far.object().setPosition({float(i), 0, 60}); // 5 pixels across: spawned, but after the near ones
        live.push_back(&far);
    }
    ParticleEmitter& nearby = emitter(20);
    nearby.object().setPosition({0, 0, 4});
    live.push_back(&nearby);
    field.setViewer({0, 0, 0}, 120, 300);
    run(live, 10);
    EXPECT_EQ(field.particlesOf(nearby).size(), 20u);
    EXPECT_GE(field.count(), ParticleField::kFarBudget) << "the far ones spawn what they may";
    EXPECT_LT(field.count(), ParticleField::kBudget);
}

TEST_F(ParticleFieldTest, AdditiveParticlesComeAfterTheBlendedOnes) {
    ParticleEmitter& smoke = emitter(20);
    smoke.color = {0.3f, 0.3f, 0.3f, 1};
    ParticleEmitter& flame = emitter(10);
    flame.additive = true;
    flame.color = {0, 0, 1, 1};
    run({&flame, &smoke}, 10);
    ASSERT_EQ(field.count(), 30u);
    ASSERT_EQ(field.additiveBegin(), 20u);
    for (std::size_t i = 0; i < field.count(); ++i) EXPECT_EQ(field.particles()[i].color.b > 0.5f, i >= 20) << i;
}

// The pool is not given back and taken again: once warm, frames reuse the same storage.
TEST_F(ParticleFieldTest, SteadyFramesReuseTheirStorage) {
    ParticleEmitter& e = emitter(60, 1);
    run({&e}, 30, 1.0f / 60);
    const auto* before = field.particles().data();
    const auto capacity = field.particles().capacity();
    run({&e}, 300, 1.0f / 60);
    EXPECT_EQ(field.particles().data(), before);
    EXPECT_EQ(field.particles().capacity(), capacity);
}

} // namespace
} // namespace sc::test
