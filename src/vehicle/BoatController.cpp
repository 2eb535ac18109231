/*
 * Runs a boat's forces in the fixed step, but only while water contact is being reported. Trigger
 * callbacks store the WaterSurface, and onFixedUpdate uses it for buoyancy, thrust, drag, rudder
 * torque and engine sound, then clears it. Each step therefore needs a fresh contact report.
 * onStart must run first, because it prepares the body and sound source used here.
 */
#include "vehicle/BoatController.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEmitter.h"
#include "vehicle/WaterSurface.h"

namespace sc {

void BoatController::onStart() {
    RigidBody* rb = object().get<RigidBody>();
    if (!rb) rb = &object().add<RigidBody>();
    rb->mass = mass;
    rb->drag = 0.1f;
    rb->angularDrag = angularDrag;
    // With the default cogY of -0.5 the centre of mass sits below the origin, which helps the hull
    // right itself.
    rb->setCenterOfMass({0, cogY, 0});
    rb->interpolation = RigidBody::Interpolation::Interpolate;
    body_.reset(rb);
    SoundSource* s = object().get<SoundSource>();
    if (!s) s = &object().add<SoundSource>();
    s->clip = engineSound;
    s->loop = true;
    if (engineSound && s->live()) s->play();
    sound_.reset(s);
}

// Colliders without a WaterSurface leave the reference alone, so touching something else does not
// cancel the water contact.
void BoatController::noteWater(Collider& other) {
    if (auto* w = other.object().get<WaterSurface>()) waterSurface.reset(w);
}

void BoatController::onFixedUpdate() {
    WaterSurface* water = waterSurface.get();
    RigidBody* rb = body_.get();
    // Out of the water nothing below runs, so the engine sound also keeps its last volume and
    // pitch.
    if (!water || !rb) return;
    const Input& in = Input::of(engine());
    // Without control the inputs read 0, but buoyancy and drag still act.
    const float throttle = canControl ? in.axis("Vertical") : 0;
    const float rudder = canControl ? in.axis("Horizontal") : 0;
    const float t = static_cast<float>(engine().time().time);
    const float dt = engine().time().fixedDeltaTime;
    const GameObject& boat = object();
    const Quat rot = boat.rotation();
    const Vec3 forward = forwardOf(rot), right = rightOf(rot), up = upOf(rot);
    const Vec3 pos = boat.position();

    // Submersion: 0 with the hull above the water, 1 with it all below.
    const float L = water->level();
    // With a height of 3, an origin 1.5 above the level gives 0, at the level 0.5, and 1.5 below
    // it 1.
    const float k = std::clamp((size.y * 0.5f - (pos.y - L)) / size.y, 0.0f, 1.0f);

    // Buoyancy acts towards the side and end that hang low, swayed by the waves.
    Vec3 lift = boat.transformPoint({-right.y * size.x * 0.5f, 0, -forward.y * size.z * 0.5f});
    lift.x += water->waveXMotion1 * std::sin(water->waveFreq1 * t) + water->waveXMotion2 * std::sin(water->waveFreq2 * t) +
              water->waveXMotion3 * std::sin(water->waveFreq3 * t);
    lift.z += water->waveYMotion1 * std::sin(water->waveFreq1 * t) + water->waveYMotion2 * std::sin(water->waveFreq2 * t) +
              water->waveYMotion3 * std::sin(water->waveFreq3 * t);
    const PhysicsSystem* physics = engine().system<PhysicsSystem>();
    const Vec3 gravity = physics ? physics->gravity() : Vec3(0, -9.81f, 0);
    // With the default mass 3000 and volume 9000, lift equals weight at k = 1/3, when the origin
    // is 0.5 above the water.
    rb->addForceAtPosition(gravity * (-static_cast<float>(volume) * k), lift);

    // The propeller pushes only while the bottom of the stern is in the water.
    const Vec3 prop = boat.transformPoint({0, -size.y * 0.5f, -size.z * 0.5f});
    if (prop.y < L) {
        const float a = rudder * static_cast<float>(rudderSensivity) / 100 * 0.017453292f;
        // Positive rudder pushes the stern left, which swings the bow right.
        const Vec3 thrust = forward * std::cos(a) - right * std::sin(a);
        rb->addForceAtPosition(thrust * (motorForce * throttle), prop);
        if (GameObject* spume = engineSpume.get())
            if (auto* fx = spume->get<ParticleEmitter>()) {
                fx->rate = std::fabs(throttle);
                fx->play();
            }
    }

    // Water drag per own axis, stronger the deeper the hull sits.
    const Vec3 velocity = rb->velocity();
    // Drag differs per hull axis, so velocity is turned into the boat's frame, scaled there and
    // turned back. The defaults resist sideways motion (6) far more than forward motion (0.2).
    const Vec3 localVelocity = glm::inverse(rot) * velocity;
    const Vec3 d = rot * -(localVelocity * drag);
    const Vec3 dragPoint{pos.x, L - (std::fabs(forward.y) * size.z * 0.5f + size.y * std::fabs(up.y) * 0.5f), pos.z};
    // The multiplier runs from 1 at k = 0 to waterDragFactor at k = 1.
    rb->addForceAtPosition(d * glm::length(velocity) * (k * static_cast<float>(water->waterDragFactor - 1) + 1), dragPoint);
    rb->addForce(d * 500.0f);

    const float f = glm::dot(velocity, forward);
    // The torque grows with the square of forward speed, so at a standstill the rudder adds none.
    rb->addTorque(up * (f * f * static_cast<float>(rudderSensivity) * rudder));

    if (SoundSource* s = sound_.get()) {
        s->volume = std::fabs(throttle) + 0.3f;
        // The pitch closes about 40% of its gap per second, so it lags behind the throttle and
        // settles between 0.3 and 1.
        rpmPitch = glm::mix(rpmPitch, std::fabs(throttle), dt * 0.4f);
        s->pitch = rpmPitch * 0.7f + 0.3f;
    }
    // The next contact report sets it again while the boat is still in the water.
    waterSurface.reset();
}

} // namespace sc
