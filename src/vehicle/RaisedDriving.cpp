#include "vehicle/RaisedDriving.h"

#include <algorithm>

#include "level/ByName.h"
#include "platform/core/Engine.h"
#include "platform/kit/VehicleController.h"

namespace sc {

void RaisedDriving::onStart() {
    controller_ = object().get<VehicleController>();
    if (!controller_) engine().log().error(logPrefix(*this) + "no vehicle controller on the car to limit");
    if (!body) engine().log().error(logPrefix(*this) + "body is not set; the car drives as if lowered");
    if (controller_) {
        speed_ = controller_->maxForwardSpeedKmh;
        torque_ = controller_->maxMotorTorque;
        steer_ = controller_->maxSteerAngle;
        highSpeedSteer_ = controller_->highSpeedSteerAngle;
    }
    if (GameObject* b = body.get()) restHeight_ = b->localPosition().y;
}

void RaisedDriving::onFixedUpdate() {
    GameObject* b = body.get();
    if (!controller_ || !b) return;
    const float t = raisedHeight > 0 ? std::clamp((b->localPosition().y - restHeight_) / raisedHeight, 0.0f, 1.0f) : 0;
    raised_ = t;
    auto blend = [t](float lowered, float raised) { return lowered + (raised - lowered) * t; };
    controller_->maxForwardSpeedKmh = blend(speed_, raisedSpeedKmh);
    controller_->maxMotorTorque = blend(torque_, raisedMotorTorque);
    controller_->maxSteerAngle = blend(steer_, raisedSteerAngle);
    controller_->highSpeedSteerAngle = blend(highSpeedSteer_, raisedHighSpeedSteerAngle);
}

} // namespace sc
