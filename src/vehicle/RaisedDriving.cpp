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
        written_ = speed_;
        torque_ = controller_->maxMotorTorque;
        steer_ = controller_->maxSteerAngle;
        highSpeedSteer_ = controller_->highSpeedSteerAngle;
    }
    if (GameObject* b = body.get()) restHeight_ = b->localPosition().y;
}

GameObject* RaisedDriving::bodyNow() {
    // Looking through the reference reads its life token, seldom in the cache with many cars:
    // only when the field names another object or something was destroyed since the last look.
    const std::weak_ptr<const bool>& token = body.token();
    const std::uint64_t now = engine().destructions();
    if (now != bodyAt_ || token.owner_before(bodyToken_) || bodyToken_.owner_before(token)) {
        body_ = body.get();
        bodyToken_ = token;
        bodyAt_ = now;
    }
    return body_;
}

void RaisedDriving::onFixedUpdate() {
    GameObject* b = bodyNow();
    if (!controller_ || !b) return;
    const float t = raisedHeight > 0 ? std::clamp((b->localPosition().y - restHeight_) / raisedHeight, 0.0f, 1.0f) : 0;
    raised_ = t;
    // A cap that someone else set since the last step (the fuel running low, a refill) is the
    // new lowered setting, and the raised car never drives faster than it.
    if (controller_->maxForwardSpeedKmh != written_) speed_ = controller_->maxForwardSpeedKmh;
    auto blend = [t](float lowered, float raised) { return lowered + (raised - lowered) * t; };
    written_ = blend(speed_, std::min(raisedSpeedKmh, speed_));
    controller_->maxForwardSpeedKmh = written_;
    controller_->maxMotorTorque = blend(torque_, raisedMotorTorque);
    controller_->maxSteerAngle = blend(steer_, raisedSteerAngle);
    controller_->highSpeedSteerAngle = blend(highSpeedSteer_, raisedHighSpeedSteerAngle);
}

} // namespace sc
