#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sc {

class GameObject;

// Moves its object along a route at `speed` (m/s of game time), in straight lines from point to
// point. The route is the children of `path` in child order (read as they are now, so a moved
// point is followed), or `points` (world positions) when `path` is empty. Started, the object
// heads from wherever it is for the first point; `loopType` says what happens after the last:
// Once stops there, Loop heads for the first point again, PingPong walks the route back.
//
// Pause stops it where it is; resume goes on from there towards the same point. Stop ends the
// run; the next start begins at the first point again. An object with a rigid body is moved in
// the physics step (through the body), any other once per frame.
class WaypointMover : public Component {
public:
    enum class LoopType { Once, Loop, PingPong };

    std::vector<Vec3> points;
    Ref<GameObject> path;
    float speed = 5;
    LoopType loopType = LoopType::Loop;
    bool startOnLoad = true;
    bool faceForward = true; // turn to look along the way it moves

    void start();
    void stop();
    void pause();
    void resume();
    void setPath(GameObject* pathObject);
    // By an object's name or path, for scenes and buttons; an unknown name logs an error.
    void setPathNamed(const std::string& nameOrPath);
    void setPoints(std::vector<Vec3> worldPoints);
    void setSpeed(float metresPerSecond) { speed = metresPerSecond; }
    void setLoopType(int type);

    bool isMoving() const { return moving_ && !paused_; }
    bool isStarted() const { return moving_; }
    bool isPaused() const { return paused_; }
    // Reached the end of a Once route.
    bool isFinished() const { return finished_; }
    // Index of the point it is heading for.
    int currentPoint() const { return index_; }
    // The route as it stands now, in world positions.
    std::vector<Vec3> route() const;

    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    unsigned needs() const override { return NeedsUpdate | NeedsFixedUpdate; }

private:
    int routeSize() const;
    Vec3 routePoint(int i) const;
    void advance(float dt);
    void arrive(int count);
    void place(const Vec3& p, const Vec3& travel);

    bool moving_ = false;
    bool paused_ = false;
    bool finished_ = false;
    int index_ = 0;
    int direction_ = 1;
};

} // namespace sc
