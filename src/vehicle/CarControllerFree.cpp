/*
 * Drives a car from input each frame: steering, motor and brake torque go to the wheel colliders,
 * and the resulting wheel poses are copied to the visible meshes. Speed and throttle also pick the
 * engine sound through engineNote, whose pitch is stored and passed back in on the next frame.
 * onStart must find a RigidBody, or onUpdate does nothing.
 */
#include "vehicle/CarControllerFree.h"

#include <cmath>

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

namespace sc {

// The tests run in order, so each band only sees speeds the earlier ones let through. Under
// throttle, 45 km/h gives 0.5 and 46 gives 0.31, which is heard as a gear change. With no throttle
// between 5 and 30 km/h no branch matches and the pitch stays as it was.
EngineNote engineNote(float pitch, float s, float v, float dt) {
    EngineNote n{pitch, 0.8f};
    if (v == 0 && s > 30) { // coasting
        n.volume = 0.5f;
        // Sinks by 0.1 per second and stops once below 0.35.
        if (n.pitch >= 0.35f) n.pitch -= 0.1f * dt;
    } else if (s <= 5) n.pitch = 0.15f;
    else if (v != 0 && s <= 45) n.pitch = (s - 5) / 40 * 0.4f + 0.1f;
    else if (v != 0 && s <= 85) n.pitch = (s - 45) / 40 * 0.4f + 0.3f;
    else if (v != 0 && s <= 115) n.pitch = (s - 85) / 30 * 0.4f + 0.4f;
    else if (v != 0 && s <= 145) n.pitch = (s - 115) / 30 * 0.4f + 0.5f;
    else if (v != 0 && s <= 165) n.pitch = (s - 125) / 20 * 0.4f + 0.7f;
    else if (v != 0) n.pitch = 1.5f;
    return n;
}

void CarControllerFree::onStart() {
    for (const auto* light : {&brakeLightLeft, &brakeLightRight})
        if (GameObject* o = light->get())
            if (auto* r = o->get<MeshRenderer>()) r->material().keywords.insert("_EMISSION");
    body_.reset(object().get<RigidBody>());
    if (!body_) engine().log().error("CarControllerFree on " + object().path() + ": the car has no RigidBody; it will not drive");
    // The marker's local position is used as an offset from the car, so the marker should be a
    // direct child of the car.
    if (body_ && CenterOfMass) body_->setCenterOfMass(CenterOfMass->localPosition());
    if (!engineAudioSource) engineAudioSource.reset(object().get<SoundSource>());
    if (SoundSource* s = engineAudioSource.get(); s && s->clip && s->live()) s->play();
}

void CarControllerFree::brakeLights(const Color& glow) {
    for (const auto* light : {&brakeLightLeft, &brakeLightRight})
        if (GameObject* o = light->get())
            if (auto* r = o->get<MeshRenderer>()) r->material().emissionColor = glow;
}

void CarControllerFree::onUpdate() {
    RigidBody* rb = body_.get();
    if (!rb) return;
    const Input& in = Input::of(engine());
    horizontal = in.axis("Horizontal");
    // Read raw so that letting go gives exactly 0, which engineNote tests for.
    vertical = in.axisRaw("Vertical");
    tireAngle = maxSteeringAngle * horizontal;
    carSpeed = glm::length(rb->velocity());
    // Halves go to the even neighbour (12.5 km/h shows 12, 13.5 shows 14).
    carSpeedConverted = std::nearbyint(carSpeed * 3.6f);

    WheelCollider* fl = Wheel_Collider_Front_Left.get();
    WheelCollider* fr = Wheel_Collider_Front_Right.get();
    WheelCollider* rl = Wheel_Collider_Rear_Left.get();
    WheelCollider* rr = Wheel_Collider_Rear_Right.get();
    WheelCollider* all[4] = {fl, fr, rl, rr};
    if (fl) fl->steerAngle = tireAngle;
    if (fr) fr->steerAngle = tireAngle;

    hBrake = in.key("Space");
    if (hBrake) {
        motorTorque = 0;
        // The hand brake holds only the rear wheels.
        if (rl) rl->brakeTorque = brakePower;
        if (rr) rr->brakeTorque = brakePower;
        brakeLights(brakeColor);
    } else {
        brakeLights(vertical >= 0 ? Color{0, 0, 0, 1} : brakeColor);
        // Wheels keep their brake torque until it is overwritten, so releasing the hand brake has
        // to clear it.
        for (WheelCollider* w : all)
            if (w) w->brakeTorque = 0;
        // Speed has no sign, so the cap also holds in reverse. With maxSpeed left at 0 the car
        // gets no torque.
        motorTorque = carSpeedConverted < maxSpeed ? maxMotorTorque * vertical : 0;
    }
    const bool front = carType != CarType::RearWheelDrive, rear = carType != CarType::FrontWheelDrive;
    // Indexes 0 and 1 are the front wheels, 2 and 3 the rear, and four-wheel drive makes both
    // flags true.
    for (int i = 0; i < 4; ++i)
        if (all[i] && (i < 2 ? front : rear)) all[i]->motorTorque = motorTorque;

    const EngineNote note = engineNote(engineAudioPitch, carSpeedConverted, vertical, engine().time().deltaTime);
    engineAudioPitch = note.pitch;
    if (SoundSource* s = engineAudioSource.get()) {
        s->volume = note.volume;
        s->pitch = engineAudioPitch;
    }

    const Ref<GameObject>* meshes[4] = {&Wheel_Mesh_Front_Left, &Wheel_Mesh_Front_Right, &Wheel_Mesh_Rear_Left,
                                        &Wheel_Mesh_Rear_Right};
    // The mesh order must match the order of all, or a wheel would take another wheel's pose.
    for (int i = 0; i < 4; ++i)
        if (GameObject* m = meshes[i]->get(); m && all[i]) {
            Vec3 p;
            Quat q;
            all[i]->getWorldPose(p, q);
            m->setPosition(p);
            m->setRotation(q);
        }
}

} // namespace sc
