/*
 * Converts between Euler angles in degrees and quaternions, and computes steps and facing
 * rotations. fromEuler and toEuler must keep the same Ry*Rx*Rz order to stay inverse to each
 * other.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace sc {

Quat fromEuler(const Vec3& e) {
    const Vec3 r = glm::radians(e);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // The rightmost factor acts first: roll, then pitch, then heading.
    return qy * qx * qz;
}

Vec3 toEuler(const Quat& q) {
    // Inverse of Ry*Rx*Rz: the matrix's third column and second row carry heading and roll.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sx = -m[2][1];
    float pitch, heading, roll;
    if (std::fabs(sx) < 0.99999f) {
        pitch = std::asin(sx);
        heading = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking almost straight up or down, heading and roll turn about the same axis, so only
        // their combination is known. Roll is set to 0 and heading takes all of it.
        pitch = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        heading = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(glm::degrees(pitch)), wrap(glm::degrees(heading)), wrap(glm::degrees(roll))};
}

Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
    const Vec3 d = to - from;
    const float dist = glm::length(d);
    if (dist <= maxDistance || dist < 1e-7f) return to;
    // A negative maxDistance counts as 0 and stays at from. Going from 0 to 10 along x with 4
    // allowed scales by 0.4 and gives 4.
    return from + d * (std::max(0.0f, maxDistance) / dist);
}

Quat lookRotation(const Vec3& direction, const Vec3& up, const Quat& fallback) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length also takes the fallback.
    if (!(len > 1e-6f)) return fallback;
    const Vec3 f = direction / len;
    const Vec3 side = glm::cross(up, f);
    const float sideLen = glm::length(side);
    if (!(sideLen > 1e-6f)) return fallback;
    const Vec3 r = side / sideLen;
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

} // namespace sc
