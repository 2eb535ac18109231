#include "tests/platform/physics/PhysicsTestSupport.h"

#include "platform/physics/PhysicsStepHook.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/WheelCollider.h"

namespace sc::test {
namespace {

// Drives the wheels below it before each step, every other step, and counts its calls; with
// `ride` it rides with the body on its own object.
class TorqueHook : public Component, public PhysicsStepHook {
public:
    bool ride = false;
    float torque = 1500;
    int pre = 0, post = 0;

    ~TorqueHook() override { leavePhysics(); }
    void onEnable() override { joinPhysics(*this); }
    void onDisable() override { leavePhysics(); }
    void prePhysicsStep(float) override {
        ++pre;
        if (ride) rideWith(object().get<RigidBody>());
        for (WheelCollider* w : object().getAllInChildren<WheelCollider>()) w->motorTorque = pre % 2 ? torque : 0.0f;
    }
    void postPhysicsStep(float) override { ++post; }
    unsigned needs() const override { return 0; }
    using PhysicsStepHook::riding;
};

class StepHookTest : public PhysicsWorld {
protected:
    StepHookTest() {
        engine.types().type<TorqueHook>("TorqueHook");
        object("Road").add<PlaneCollider>();
    }
    // A 1000 kg car on four wheels with a hook on it.
    TorqueHook& car(const std::string& name, Vec3 at, bool ride) {
        GameObject& c = object(name, at);
        c.add<RigidBody>().mass = 1000;
        box(c, {1.6f, 0.5f, 3.6f}).center = {0, 0.3f, 0};
        const Vec3 mounts[4] = {{-0.7f, 0, 1.2f}, {0.7f, 0, 1.2f}, {-0.7f, 0, -1.2f}, {0.7f, 0, -1.2f}};
        for (const Vec3& m : mounts) object("Wheel", m, &c).add<WheelCollider>();
        auto& h = c.add<TorqueHook>();
        h.ride = ride;
        return h;
    }
};

TEST_F(StepHookTest, ARiddenCarDrivesAsOneDrivenFromTheHookPass) {
    TorqueHook& ridden = car("Ridden", {0, 0.7f, 0}, true);
    TorqueHook& plain = car("Plain", {20, 0.7f, 0}, false);
    seconds(2);
    ASSERT_EQ(ridden.riding(), ridden.object().get<RigidBody>());
    EXPECT_EQ(plain.riding(), nullptr);
    const float gone = ridden.object().position().z;
    EXPECT_GT(gone, 1.0f) << "the torque set before each step drove the car";
    // A torque taken a step late would leave the ridden car centimetres away.
    EXPECT_NEAR(gone, plain.object().position().z, 1e-3f);
    EXPECT_EQ(ridden.pre, plain.pre);
    EXPECT_EQ(ridden.post, plain.post);
}

struct BodyCase {
    const char* name;
    bool kinematic;   // the ridden body is held still: the world does not drive it
    bool switchedOff; // the ridden body left the world
    bool destroyed;   // the ridden body is gone
};

class RiddenBody : public StepHookTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(RiddenBody, TheHookIsStillCalledOnceEachWayEveryStep) {
    const BodyCase& c = GetParam();
    TorqueHook& ridden = car("Ridden", {0, 0.7f, 0}, true);
    TorqueHook& plain = car("Plain", {20, 0.7f, 0}, false);
    seconds(0.5f);
    ASSERT_NE(ridden.riding(), nullptr);
    RigidBody& rb = *ridden.object().get<RigidBody>();
    if (c.kinematic) rb.isKinematic = true;
    if (c.switchedOff) rb.setEnabled(false);
    if (c.destroyed) engine.destroy(&rb);
    const int pre = ridden.pre, post = ridden.post, steps = plain.pre;
    seconds(1);
    EXPECT_GT(plain.pre, steps);
    EXPECT_EQ(ridden.pre - pre, plain.pre - steps);
    EXPECT_EQ(ridden.post - post, plain.pre - steps);
    if (c.destroyed) {
        EXPECT_EQ(ridden.riding(), nullptr);
    }
    // Switched off and back on, the hook is called once each way again.
    ridden.setEnabled(false);
    ridden.setEnabled(true);
    const int again = ridden.pre, againPost = ridden.post, steps2 = plain.pre;
    seconds(0.5f);
    EXPECT_EQ(ridden.pre - again, plain.pre - steps2);
    EXPECT_EQ(ridden.post - againPost, plain.pre - steps2);
}

INSTANTIATE_TEST_SUITE_P(Cases, RiddenBody,
                         ::testing::Values(BodyCase{"driven", false, false, false}, BodyCase{"kinematic", true, false, false},
                                           BodyCase{"switchedOff", false, true, false},
                                           BodyCase{"destroyed", false, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace sc::test
