/*
 * Walks an object along a list of points, spending speed times time as a distance budget each
 * step. onUpdate and onFixedUpdate both lead to advance, which reads the route live, uses arrive
 * to choose the next index when a point is reached, and hands the final position and heading to
 * place. The flags moving_ and paused_ gate that work, while index_ and direction_ hold the
 * progress and are reset when a run starts or the route is replaced.
 */
#include "platform/kit/WaypointMover.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"

namespace sc {

std::vector<Vec3> WaypointMover::route() const {
    if (GameObject* p = path.get()) {
        std::vector<Vec3> out;
        out.reserve(p->childCount());
        for (auto& c : p->children()) out.push_back(c->position());
        return out;
    }
    return points;
}

int WaypointMover::routeSize() const {
    if (GameObject* p = path.get()) return static_cast<int>(p->childCount());
    return static_cast<int>(points.size());
}

Vec3 WaypointMover::routePoint(int i) const {
    if (GameObject* p = path.get()) return p->children()[static_cast<size_t>(i)]->position();
    return points[static_cast<size_t>(i)];
}

void WaypointMover::start() {
    moving_ = true;
    paused_ = false;
    finished_ = false;
    index_ = 0;
    direction_ = 1;
}

void WaypointMover::stop() {
    moving_ = false;
    paused_ = false;
}

void WaypointMover::pause() {
    if (moving_) paused_ = true;
}

void WaypointMover::resume() { paused_ = false; }

// Leaves moving_ and paused_ alone: a mover under way turns from where it is to the new first
// point, while a stopped one waits for start().
void WaypointMover::setPath(GameObject* pathObject) {
    path.reset(pathObject);
    index_ = 0;
    direction_ = 1;
    finished_ = false;
}

void WaypointMover::setPathNamed(const std::string& nameOrPath) {
    GameObject* p = engine().find(nameOrPath);
    if (!p) {
        engine().log().error(object().path() + ": WaypointMover: no active object \"" + nameOrPath + "\" to use as a path");
        return;
    }
    setPath(p);
}

void WaypointMover::setPoints(std::vector<Vec3> worldPoints) {
    path.reset();
    points = std::move(worldPoints);
    index_ = 0;
    direction_ = 1;
    finished_ = false;
}

void WaypointMover::setLoopType(int type) { loopType = static_cast<LoopType>(type < 0 ? 0 : type > 2 ? 2 : type); }

void WaypointMover::onStart() {
    if (startOnLoad) start();
}

// This test and its opposite in onFixedUpdate split the work by whether there is a body, so the
// object isn't advanced by both clocks.
void WaypointMover::onUpdate() {
    if (!object().get<RigidBody>()) advance(engine().time().deltaTime);
}

void WaypointMover::onFixedUpdate() {
    if (object().get<RigidBody>()) advance(engine().time().fixedDeltaTime);
}

void WaypointMover::place(const Vec3& p, const Vec3& travel) {
    GameObject& o = object();
    RigidBody* rb = o.get<RigidBody>();
    if (rb) rb->movePosition(p);
    else o.setPosition(p);
    const float flat = std::sqrt(travel.x * travel.x + travel.z * travel.z);
    if (!faceForward || (flat < 1e-6f && std::abs(travel.y) < 1e-6f)) return;
    // Yaw is measured from +z towards +x, so travel (1, 0, 0) gives 90 degrees; climbing gives a
    // negative pitch.
    const Quat q = fromEuler({glm::degrees(std::atan2(-travel.y, flat)), glm::degrees(std::atan2(travel.x, travel.z)), 0});
    if (rb) rb->moveRotation(q);
    else o.setRotation(q);
}

void WaypointMover::arrive(int count) {
    const int last = count - 1;
    switch (loopType) {
    case LoopType::Once:
        if (index_ >= last) {
            moving_ = false;
            finished_ = true;
        } else {
            ++index_;
        }
        break;
    case LoopType::Loop: index_ = index_ >= last ? 0 : index_ + 1; break;
    case LoopType::PingPong:
        if (count == 1) break;
        // Turns round before stepping past an end, so an end point isn't visited twice in a row:
        // with three points the index runs 0, 1, 2, 1, 0.
        if (index_ + direction_ > last || index_ + direction_ < 0) direction_ = -direction_;
        index_ += direction_;
        break;
    }
}

void WaypointMover::advance(float dt) {
    if (!moving_ || paused_ || dt <= 0) return;
    // Read point by point: copying the route every step costs an allocation per car.
    const int count = routeSize();
    if (count == 0) return;
    // The route may have become shorter since the last step: index 4 on a route now 3 long becomes
    // 2.
    if (index_ >= count) index_ = count - 1;
    float left = std::max(0.0f, speed) * dt;
    Vec3 at = object().position();
    Vec3 travel(0);
    // Several points may be passed in one frame; a route of coincident points ends the frame.
    for (int guard = 0; guard <= 2 * count && moving_ && left > 0; ++guard) {
        const Vec3 target = routePoint(index_);
        const Vec3 d = target - at;
        const float dist = glm::length(d);
        if (dist > left) {
            travel = d;
            at += d * (left / dist);
            left = 0;
            break;
        }
        // A point that coincides with the position gives no direction; keeping the earlier travel
        // leaves place a heading to turn to.
        if (dist > 1e-6f) travel = d;
        at = target;
        left -= dist;
        arrive(count);
    }
    place(at, travel);
}

} // namespace sc
