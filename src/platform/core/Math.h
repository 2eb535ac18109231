#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Orientation angles in degrees: pitch about x, heading about y, roll about z, composed as
// R = Ry * Rx * Rz so that a positive heading turns right (+z towards +x).
Quat fromEuler(const Vec3& pitchHeadingRollDeg);
Vec3 toEuler(const Quat& q);

inline Vec3 forwardOf(const Quat& q) { return q * Vec3(0, 0, 1); }
inline Vec3 rightOf(const Quat& q) { return q * Vec3(1, 0, 0); }
inline Vec3 upOf(const Quat& q) { return q * Vec3(0, 1, 0); }

// A step from `from` towards `to` of at most `maxDistance`, never past it; `to` itself once it
// is that close (also when the two already coincide).
Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance);

// The rotation whose forward is `direction` and whose up is as near `up` as it can be. A
// direction of (almost) no length, or one along `up`, has no heading to give: then `fallback`,
// so that whatever stands on its target keeps facing the way it was.
Quat lookRotation(const Vec3& direction, const Vec3& up, const Quat& fallback);

} // namespace sc
