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

} // namespace
} // namespace sc::test
