#include "platform/render/ProceduralMesh.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace sc {

namespace {

using V = ProceduralMesh::Vertex;
constexpr float kPi = std::numbers::pi_v<float>;
// Round shapes go round in this many facets: few enough to read as low-poly and to draw fast.
constexpr int kSides = 12;

// Adds a flat triangle, turning it so that it faces away from `inside`.
void tri(std::vector<V>& out, Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, Vec3 inside) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return; // degenerate (a pole of a ring)
    n /= len;
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
        n = -n;
    }
    out.push_back({a, n, ua});
    out.push_back({b, n, ub});
    out.push_back({c, n, uc});
}

void quad(std::vector<V>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, Vec2 ua = {0, 0}, Vec2 ub = {1, 0},
          Vec2 uc = {1, 1}, Vec2 ud = {0, 1}) {
    tri(out, a, b, c, ua, ub, uc, inside);
    tri(out, a, c, d, ua, uc, ud, inside);
}

std::vector<V> box() {
    std::vector<V> out;
    const float h = 0.5f;
    const Vec3 o(0.0f);
    // uv: u along the face's right, v up, as seen from outside.
    quad(out, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, o); // front (-z)
    quad(out, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, o);     // back (+z)
    quad(out, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, o); // left
    quad(out, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, o);     // right
    quad(out, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, o);     // top
    quad(out, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, o); // bottom
    return out;
}

std::vector<V> plane() {
    std::vector<V> out;
    quad(out, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, -1, 0});
    return out;
}

std::vector<V> quadShape() {
    std::vector<V> out;
    quad(out, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 1});
    return out;
}

// A surface of revolution about y through the profile points (radius, height), from bottom to
// top; each band between two profile points becomes flat facets.
std::vector<V> lathe(const std::vector<Vec2>& profile, int sides, bool capEnds) {
    std::vector<V> out;
    auto at = [&](size_t p, int s) {
        const float a = 2 * kPi * float(s) / float(sides);
        return Vec3(profile[p].x * std::sin(a), profile[p].y, profile[p].x * std::cos(a));
    };
    for (size_t p = 0; p + 1 < profile.size(); ++p) {
        const float midY = (profile[p].y + profile[p + 1].y) / 2;
        for (int s = 0; s < sides; ++s) {
            const Vec3 a = at(p, s), b = at(p, s + 1), c = at(p + 1, s + 1), d = at(p + 1, s);
            const float u0 = float(s) / float(sides), u1 = float(s + 1) / float(sides);
            const float v0 = float(p) / float(profile.size() - 1), v1 = float(p + 1) / float(profile.size() - 1);
            const Vec3 inside(0, midY, 0);
            tri(out, a, b, c, {u0, v0}, {u1, v0}, {u1, v1}, inside);
            tri(out, a, c, d, {u0, v0}, {u1, v1}, {u0, v1}, inside);
        }
    }
    if (capEnds)
        for (size_t p : {size_t(0), profile.size() - 1}) {
            const Vec3 centre(0, profile[p].y, 0);
            const Vec3 inside(0, p == 0 ? profile[p].y + 1 : profile[p].y - 1, 0);
            for (int s = 0; s < sides; ++s) {
                const Vec3 a = at(p, s), b = at(p, s + 1);
                auto uv = [](Vec3 q) { return Vec2(q.x + 0.5f, q.z + 0.5f); };
                tri(out, centre, a, b, uv(centre), uv(a), uv(b), inside);
            }
        }
    return out;
}

std::vector<V> cylinder() { return lathe({{0.5f, -1}, {0.5f, 1}}, kSides, true); }

std::vector<V> sphere() {
    std::vector<Vec2> profile;
    const int rings = 8;
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi / 2 + kPi * float(i) / float(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    profile.front().x = profile.back().x = 0;
    return lathe(profile, kSides, false);
}

std::vector<V> capsule() {
    std::vector<Vec2> profile;
    const int cap = 3;
    for (int i = 0; i <= cap; ++i) { // bottom half-sphere, pole first
        const float a = -kPi / 2 + (kPi / 2) * float(i) / float(cap);
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i <= cap; ++i) {
        const float a = (kPi / 2) * float(i) / float(cap);
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    profile.front().x = profile.back().x = 0;
    return lathe(profile, kSides, false);
}

} // namespace

const std::vector<std::string_view>& ProceduralMesh::shapes() {
    static const std::vector<std::string_view> s = {"box", "cylinder", "capsule", "sphere", "plane", "quad"};
    return s;
}

std::optional<std::vector<ProceduralMesh::Vertex>> ProceduralMesh::build(std::string_view shape) {
    if (shape == "box") return box();
    if (shape == "cylinder") return cylinder();
    if (shape == "capsule") return capsule();
    if (shape == "sphere") return sphere();
    if (shape == "plane") return plane();
    if (shape == "quad") return quadShape();
    return std::nullopt;
}

} // namespace sc
