/*
 * Turns driver input into wheel torques, brakes and steering angles, and keeps the car within its
 * speed caps. applyDriverInput stores pedals and direction; prePhysicsStep reads them, spreads
 * drive and braking over the wheels and derives gear and revolutions for the gauges;
 * postPhysicsStep then trims the velocity the step produced. The wheel lists come from findWheels,
 * which runs first in each step because the rest relies on live pointers and on roles_ matching
 * wheels_ index by index.
 */
#include "platform/kit/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace sc {

namespace {

constexpr float kKmh = 3.6f;
// Below this speed (km/h) a pedal pressed the other way reverses instead of braking.
constexpr float kStandstillKmh = 1.5f;
constexpr unsigned char kFront = 1, kRear = 2;

} // namespace

VehicleController::~VehicleController() { leavePhysics(); }

void VehicleController::onEnable() { joinPhysics(*this); }

void VehicleController::onDisable() {
    leavePhysics();
    // A car whose controller is off rolls free rather than keeping its last torques.
    for (WheelCollider* w : wheels_) w->motorTorque = w->brakeTorque = 0;
}

RigidBody* VehicleController::body() const {
    // Read each step by the speed and its cap: looked up again only once the scene has lost or
    // gained parts. A prototype outside the scene counts neither, so it always looks.
    const GameObject& o = object();
    if (!o.inScene()) return o.get<RigidBody>();
    const Engine& e = o.engine();
    if (const TreeChanges now = e.treeChanges(); now != bodyAt_) {
        body_ = o.get<RigidBody>();
        bodyAt_ = now;
    }
    return body_;
}

// Signed speed along the car's nose: 10 m/s forwards gives 36, rolling backwards is negative and
// sideways sliding adds nothing. Without a body it is 0.
float VehicleController::speedKmh() const {
    const RigidBody* rb = body();
    return rb ? glm::dot(rb->velocity(), object().forward()) * kKmh : 0.0f;
}

bool VehicleController::isGrounded() const {
    return std::any_of(wheels_.begin(), wheels_.end(), [](const WheelCollider* w) { return w->isGrounded(); });
}

// One signed pedal serves for both driving and braking. At 20 km/h forwards, -1 sets the brake to
// 1; held until the speed is down to 1.5 km/h, it switches to reverse with full throttle. A pedal
// at 0 leaves reverseInput alone, so the direction lasts while the car coasts.
void VehicleController::applyDriverInput(float vertical, float steer, float handbrake) {
    vertical = std::clamp(vertical, -1.0f, 1.0f);
    const float speed = speedKmh();
    throttleInput = brakeInput = 0;
    if (vertical > 0) {
        if (reverseInput && speed < -kStandstillKmh) brakeInput = vertical;
        else reverseInput = false, throttleInput = vertical;
    } else if (vertical < 0) {
        if (!reverseInput && speed > kStandstillKmh) brakeInput = -vertical;
        else reverseInput = true, throttleInput = -vertical;
    }
    steerInput = std::clamp(steer, -1.0f, 1.0f);
    handbrakeInput = std::clamp(handbrake, 0.0f, 1.0f);
}

void VehicleController::findWheels() {
    // Nothing destroyed since the last look: the wheels found then are all still there.
    const std::uint64_t destructions = engine().destructions();
    if (!wheels_.empty() && destructions == wheelsCheckedAt_) return;
    wheelsCheckedAt_ = destructions;
    bool stale = wheels_.empty();
    // The refs in found_ mirror the raw pointers in wheels_ and show when a wheel is gone, which a
    // raw pointer cannot. If the destruction was elsewhere in the scene, all refs still hold and
    // the lists are kept.
    for (auto& r : found_) stale = stale || !r;
    for (auto& r : frontWheels) stale = stale || !r;
    for (auto& r : rearWheels) stale = stale || !r;
    if (!stale && found_.size() == wheels_.size()) return;
    wheels_.clear();
    front_.clear();
    rear_.clear();
    found_.clear();
    if (!frontWheels.empty() || !rearWheels.empty()) {
        for (auto& r : frontWheels)
            if (r) front_.push_back(r.get());
        for (auto& r : rearWheels)
            if (r) rear_.push_back(r.get());
    } else {
        std::vector<WheelCollider*> all = object().getAllInChildren<WheelCollider>(true);
        // Splits the wheels at their mean position along the car's own z axis. Mounts at 1.4, 1.4,
        // -1.2 and -1.2 give a middle of 0.1, so the first two are front. Wheels all at one z
        // count as rear, since none lies beyond the small margin.
        float mid = 0;
        for (WheelCollider* w : all) mid += object().inverseTransformPoint(w->mountPoint()).z;
        if (!all.empty()) mid /= static_cast<float>(all.size());
        for (WheelCollider* w : all)
            (object().inverseTransformPoint(w->mountPoint()).z > mid + 1e-3f ? front_ : rear_).push_back(w);
    }
    wheels_ = front_;
    wheels_.insert(wheels_.end(), rear_.begin(), rear_.end());
    roles_.clear();
    for (WheelCollider* w : wheels_) {
        found_.emplace_back(w);
        const bool isFront = std::find(front_.begin(), front_.end(), w) != front_.end();
        const bool isRear = std::find(rear_.begin(), rear_.end(), w) != rear_.end();
        // Role bits are combined because a wheel may be listed as both front and rear. Stored in
        // the order of wheels_, they spare the physics step the searches.
        roles_.push_back(static_cast<unsigned char>((isFront ? kFront : 0) | (isRear ? kRear : 0)));
    }
}

void VehicleController::prePhysicsStep(float) {
    findWheels();
    if (wheels_.empty()) return;
    const float speed = speedKmh();
    const float throttle = std::clamp(throttleInput, 0.0f, 1.0f);
    const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    const float handbrake = std::clamp(handbrakeInput, 0.0f, 1.0f);

    // Torque fades out over the last stretch below the cap, so the car settles on it.
    const float cap = std::max(0.0f, reverseInput ? maxReverseSpeedKmh : maxForwardSpeedKmh);
    const float along = reverseInput ? -speed : speed;
    // With a cap of 100 the fade spans 5 km/h: 98 leaves 0.4 of the torque and 100 none. The span
    // is at least 1 km/h, which also avoids dividing by zero when the cap is 0.
    const float fade = std::clamp((cap - along) / std::max(1.0f, cap * 0.05f), 0.0f, 1.0f);
    const float drive = brake > 0.01f ? 0.0f : throttle * maxMotorTorque * fade * (reverseInput ? -1.0f : 1.0f);

    // The driven wheels: the front, the rear or both; every wheel when that leaves none.
    const bool frontDriven = driveType != DriveType::RearWheelDrive;
    const bool rearDriven = driveType != DriveType::FrontWheelDrive;
    size_t driven = (frontDriven ? front_.size() : 0) + (rearDriven ? rear_.size() : 0);
    const bool allDriven = driven == 0;
    // The total torque is divided by this count, so more driven wheels share the same drive
    // instead of adding to it.
    if (allDriven) driven = wheels_.size();

    // Steering narrows evenly with speed: limits of 35 and 10 degrees with highSpeedSteerKmh at
    // 100 give 22.5 at 50 km/h, and 10 from 100 upwards.
    const float steerLimit =
        maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) *
                            std::clamp(std::abs(speed) / std::max(1.0f, highSpeedSteerKmh), 0.0f, 1.0f);
    const float perWheelBrake = brake * maxBrakeTorque / static_cast<float>(wheels_.size());
    // Engine braking acts only with both pedals up, so it never works against the throttle.
    const float idleBrake = throttle <= 0 && brake <= 0 ? engineBrakeTorque / static_cast<float>(wheels_.size()) : 0.0f;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider* w = wheels_[i];
        const bool isFront = (roles_[i] & kFront) != 0;
        const bool isRear = (roles_[i] & kRear) != 0;
        const bool isDriven = allDriven || (isFront && frontDriven) || (isRear && rearDriven);
        w->motorTorque = isDriven ? drive / static_cast<float>(driven) : 0.0f;
        w->brakeTorque = perWheelBrake + idleBrake;
        // The hand brake adds to the pedal's braking on the rear wheels and cuts their drive, so
        // the motor does not push against it. Driven front wheels keep pulling.
        if (isRear && handbrake > 0) {
            w->brakeTorque += handbrake * handbrakeTorque / static_cast<float>(std::max<size_t>(1, rear_.size()));
            w->motorTorque = 0;
        }
        w->steerAngle = isFront ? steerInput * steerLimit : 0.0f;
    }

    // Engine revolutions for the gauges: gears share the forward speed range evenly.
    const float top = std::max(1.0f, maxForwardSpeedKmh);
    const int gears = std::max(1, gearCount);
    // With a top speed of 180 and 6 gears a band is 30 km/h. At 75 the gear is 3, half way through
    // its band, and the revolutions stand at 0.675 of the range from idle to maximum, as gears
    // above the first start at 0.35.
    const float band = top / static_cast<float>(gears);
    const float s = std::abs(speed);
    if (s < kStandstillKmh && throttle <= 0) {
        gear_ = 0;
        rpm_ = idleRpm;
    } else if (speed < 0 || (reverseInput && s < kStandstillKmh)) {
        gear_ = -1;
        rpm_ = idleRpm + (maxRpm - idleRpm) * std::clamp(s / std::max(1.0f, maxReverseSpeedKmh), 0.0f, 1.0f);
    } else {
        gear_ = std::clamp(static_cast<int>(s / band) + 1, 1, gears);
        const float within = std::clamp((s - band * static_cast<float>(gear_ - 1)) / band, 0.0f, 1.0f);
        const float low = gear_ == 1 ? 0.0f : 0.35f;
        rpm_ = idleRpm + (maxRpm - idleRpm) * (low + (1 - low) * within);
    }
}

void VehicleController::postPhysicsStep(float) {
    RigidBody* rb = body();
    if (!rb || rb->isKinematic) return;
    const Vec3 fwd = object().forward();
    const Vec3 v = rb->velocity();
    const float along = glm::dot(v, fwd);
    const float capF = std::max(0.0f, maxForwardSpeedKmh) / kKmh;
    const float capR = std::max(0.0f, maxReverseSpeedKmh) / kKmh;
    // Only the excess along the nose is removed, so sideways and vertical motion survive: 30 m/s
    // against a cap of 25 loses 5. This also holds the cap where something other than the motor,
    // such as a slope, speeds the car up.
    if (along > capF) rb->setVelocity(v - fwd * (along - capF));
    else if (along < -capR) rb->setVelocity(v - fwd * (along + capR));
}

} // namespace sc
