#include "platform/kit/CameraClearance.h"

#include <algorithm>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace sc {

namespace {

constexpr float kMargin = 0.3f;   // the camera keeps this far from what it was pulled in front of
constexpr int kOwnPartsToSkip = 4; // parts of the followed car the line may pass through
constexpr float kUnderCeiling = 0.6f; // how far below a ceiling a lowered camera stands

// The first solid the line from `from` to `to` meets, the followed car's own parts aside.
std::optional<RaycastHit> firstSolid(PhysicsSystem& physics, const RigidBody* own, const Vec3& from, const Vec3& to) {
    const Vec3 line = to - from;
    const float length = glm::length(line);
    if (length < 1e-4f) return std::nullopt;
    const Vec3 dir = line / length;
    float start = 0;
    for (int i = 0; i <= kOwnPartsToSkip; ++i) {
        auto hit = physics.raycast(from + dir * start, dir, length - start, false);
        if (!hit) return std::nullopt;
        hit->distance += start;
        if (!own || hit->rigidBody != own) return hit;
        start = hit->distance + 0.01f; // through the car's own part, and on
    }
    return std::nullopt;
}

} // namespace

Vec3 clearCameraPosition(Engine& engine, const GameObject& target, const Vec3& wanted) {
    PhysicsSystem* physics = PhysicsSystem::of(engine);
    if (!physics) return wanted;
    const Vec3 from = target.position();
    const auto hit = firstSolid(*physics, target.getInParent<RigidBody>(), from, wanted);
    if (!hit) return wanted;
    return from + glm::normalize(wanted - from) * std::max(0.0f, hit->distance - kMargin);
}

Vec3 clearCameraPosition(Engine& engine, const GameObject& target, const Vec3& wanted, bool& lowered) {
    lowered = false;
    PhysicsSystem* physics = PhysicsSystem::of(engine);
    if (!physics) return wanted;
    const RigidBody* own = target.getInParent<RigidBody>();
    const Vec3 from = target.position();
    const auto hit = firstSolid(*physics, own, from, wanted);
    if (!hit) return wanted;
    // Met well above the target: something overhead, such as a deck the car is under or has
    // just come out from under.
    if (hit->point.y > from.y + kUnderCeiling) {
        Vec3 low = wanted;
        low.y = std::min(wanted.y, hit->point.y - kUnderCeiling);
        if (!firstSolid(*physics, own, from, low)) {
            lowered = true;
            return low;
        }
    }
    return from + glm::normalize(wanted - from) * std::max(0.0f, hit->distance - kMargin);
}

} // namespace sc
