#include "platform/kit/CameraClearance.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace sc {

namespace {

constexpr float kMargin = 0.3f;   // the camera keeps this far from what it was pulled in front of
constexpr int kOwnPartsToSkip = 4; // parts of the followed car the line may pass through

} // namespace

Vec3 clearCameraPosition(Engine& engine, const GameObject& target, const Vec3& wanted) {
    PhysicsSystem* physics = PhysicsSystem::of(engine);
    if (!physics) return wanted;
    const Vec3 from = target.position();
    const Vec3 line = wanted - from;
    const float length = glm::length(line);
    if (length < 1e-4f) return wanted;
    const Vec3 dir = line / length;
    const RigidBody* own = target.getInParent<RigidBody>();
    float start = 0;
    for (int i = 0; i <= kOwnPartsToSkip; ++i) {
        const auto hit = physics->raycast(from + dir * start, dir, length - start, false);
        if (!hit) return wanted;
        const float at = start + hit->distance;
        if (!own || hit->rigidBody != own) return from + dir * std::max(0.0f, at - kMargin);
        start = at + 0.01f; // through the car's own part, and on
    }
    return wanted;
}

} // namespace sc
