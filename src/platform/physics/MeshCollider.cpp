/*
 * Supplies the triangles of a mesh collider, from a built-in shape name or from its own vertex and
 * index lists. buildTriangles picks the source and checks it; the shape helpers append to the
 * caller's arrays, so one shape can be put together from several calls. localBounds builds the
 * triangles anew on each call, whereas shapeKey makes do with the name, counts, version, convex
 * flag and scale, which is why setTriangles has to raise version_.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"

namespace sc {

namespace {

void addQuad(std::vector<Vec3>& v, std::vector<int>& t, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Indices are offset by the vertices already there: the second quad of a box starts at 4 and
    // adds 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(v.size());
    v.insert(v.end(), {a, b, c, d});
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each face has its own four corners, giving 24 vertices and 36 indices, listed counter-clockwise
// as seen from outside.
void addBox(std::vector<Vec3>& v, std::vector<int>& t) {
    const float h = 0.5f;
    addQuad(v, t, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
    addQuad(v, t, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});
    addQuad(v, t, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});
    addQuad(v, t, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
    addQuad(v, t, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});
    addQuad(v, t, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
}

// A ring-and-band solid about y: rings of (radius, height) joined by bands, closed at both ends.
// The end caps meet at `bottomY` and `topY` on the axis.
void addLathe(std::vector<Vec3>& v, std::vector<int>& t, const std::vector<std::pair<float, float>>& rings, float bottomY,
             float topY) {
    constexpr int kSides = 16;
    const int base = static_cast<int>(v.size());
    for (auto [r, y] : rings)
        for (int s = 0; s < kSides; ++s) {
            const float a = 2 * 3.14159265f * static_cast<float>(s) / kSides;
            v.push_back({r * std::sin(a), y, r * std::cos(a)});
        }
    const int n = static_cast<int>(rings.size());
    for (int i = 0; i + 1 < n; ++i)
        for (int s = 0; s < kSides; ++s) {
            const int a = base + i * kSides + s, b = base + i * kSides + (s + 1) % kSides;
            const int c = a + kSides, d = b + kSides;
            t.insert(t.end(), {a, c, b, b, c, d});
        }
    for (int end : {0, n - 1}) {
        const int centre = static_cast<int>(v.size());
        v.push_back({0, end == 0 ? bottomY : topY, 0});
        for (int s = 0; s < kSides; ++s)
            t.insert(t.end(), {centre, base + end * kSides + s, base + end * kSides + (s + 1) % kSides});
    }
}

// Leaves out the poles, where a ring would shrink to a point; the end centres of addLathe stand
// there instead. Angles step by 22.5 degrees, so a sphere gets 4 + 3 = 7 rings.
std::vector<std::pair<float, float>> roundRings(float radius, float halfStraight) {
    std::vector<std::pair<float, float>> rings;
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) { // lower cap, from the pole up
        const float a = 3.14159265f * 0.5f * static_cast<float>(i) / kSteps;
        rings.push_back({radius * std::sin(a), -halfStraight - radius * std::cos(a)});
    }
    for (int i = kSteps - 1; i >= 1; --i) {
        const float a = 3.14159265f * 0.5f * static_cast<float>(i) / kSteps;
        rings.push_back({radius * std::sin(a), halfStraight + radius * std::cos(a)});
    }
    // A capsule needs a second full-width ring at the top of its straight part; for a sphere it
    // would double the equator.
    if (halfStraight > 0) rings.insert(rings.begin() + kSteps, {radius, halfStraight});
    return rings;
}

} // namespace

bool MeshCollider::builtInMesh(const std::string& name, std::vector<Vec3>& v, std::vector<int>& t) {
    // Cleared before the name is tested, so an unknown name leaves both lists empty.
    v.clear();
    t.clear();
    if (name == "box" || name == "cube") addBox(v, t);
    else if (name == "plane") addQuad(v, t, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
    else if (name == "quad") addQuad(v, t, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    else if (name == "cylinder") addLathe(v, t, {{0.5f, -1}, {0.5f, 1}}, -1, 1);
    else if (name == "sphere") addLathe(v, t, roundRings(0.5f, 0), -0.5f, 0.5f);
    else if (name == "capsule") addLathe(v, t, roundRings(0.5f, 0.5f), -1, 1);
    else return false;
    return true;
}

bool MeshCollider::buildTriangles(std::vector<Vec3>& verts, std::vector<int>& tris, std::string& error) const {
    if (!mesh.empty()) {
        if (builtInMesh(mesh, verts, tris)) return true;
        error = "unknown built-in mesh \"" + mesh + "\" (known: box, plane, quad, cylinder, sphere, capsule)";
        return false;
    }
    if (triangles.empty() || triangles.size() % 3 != 0) {
        error = "needs a built-in mesh name or triangles given as three vertex indices each (found " +
                std::to_string(triangles.size()) + " indices)";
        return false;
    }
    // Every index is checked before anything is copied, so a failure here leaves the caller's
    // lists as they were.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
            error = "triangle index " + std::to_string(triangles[i]) + " at [" + std::to_string(i) +
                    "] is outside the " + std::to_string(vertices.size()) + " vertices";
            return false;
        }
    verts = vertices;
    tris = triangles;
    return true;
}

void MeshCollider::setTriangles(std::vector<Vec3> verts, std::vector<int> tris) {
    // A name left in mesh would take precedence over the new triangles in buildTriangles.
    mesh.clear();
    vertices = std::move(verts);
    triangles = std::move(tris);
    // New triangles with the same counts as the old ones would otherwise give the same key.
    ++version_;
}

Bounds MeshCollider::localBounds() const {
    std::vector<Vec3> v;
    std::vector<int> t;
    std::string error;
    // A mesh that can't be built gets a box of zero size at center instead of an error.
    if (!buildTriangles(v, t, error) || v.empty()) return {center, center};
    Bounds b{v.front(), v.front()};
    for (const Vec3& p : v) b.encapsulate(p);
    return {b.min + center, b.max + center};
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    // The scale keeps its sign here, so mirroring the object on one axis also changes the key.
    const Vec3 s = object().lossyScale();
    const std::uint64_t id = std::hash<std::string>()(mesh) ^ (vertices.size() * 0x9E3779B97F4A7C15ull) ^
                             (triangles.size() << 20) ^ (version_ << 40) ^ (convex ? 1u : 0u);
    return {Kind::Mesh, s.x, s.y, s.z, 0, 0, id};
}

} // namespace sc
