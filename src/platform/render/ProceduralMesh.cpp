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
// The coarse forms, for shapes seen a few pixels across, go round in this many.
constexpr int kCoarseSides = 6;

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
// top; each band between two profile points becomes flat facets. A cap is a fan about its
// centre, or with `lean` about one of its corners, two triangles fewer.
std::vector<V> lathe(const std::vector<Vec2>& profile, int sides, bool capEnds, bool lean = false) {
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
            auto uv = [](Vec3 q) { return Vec2(q.x + 0.5f, q.z + 0.5f); };
            const Vec3 hub = lean ? at(p, 0) : centre;
            for (int s = lean ? 1 : 0; s < (lean ? sides - 1 : sides); ++s) {
                const Vec3 a = at(p, s), b = at(p, s + 1);
                tri(out, hub, a, b, uv(hub), uv(a), uv(b), inside);
            }
        }
    return out;
}

std::vector<V> cylinder(int sides = kSides) { return lathe({{0.5f, -1}, {0.5f, 1}}, sides, true, sides < kSides); }

std::vector<V> sphere(int sides = kSides, int rings = 8) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi / 2 + kPi * float(i) / float(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    profile.front().x = profile.back().x = 0;
    return lathe(profile, sides, false);
}

std::vector<V> capsule(int sides = kSides, int cap = 3) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= cap; ++i) { // bottom half-sphere, pole first
        const float a = -kPi / 2 + (kPi / 2) * float(i) / float(cap);
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i <= cap; ++i) {
        const float a = (kPi / 2) * float(i) / float(cap);
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    profile.front().x = profile.back().x = 0;
    return lathe(profile, sides, false);
}

// A box with its edges and corners cut off by `c`, so that it reads as rounded in flat light.
std::vector<V> roundedBox() {
    std::vector<V> out;
    const float h = 0.5f, c = 0.12f, i = h - c;
    const Vec3 o(0.0f);
    // The 24 points: each corner's three, one pushed out along each axis.
    auto p = [&](int sx, int sy, int sz, int axis) {
        Vec3 v(float(sx) * i, float(sy) * i, float(sz) * i);
        v[axis] = float(axis == 0 ? sx : axis == 1 ? sy : sz) * h;
        return v;
    };
    for (int axis = 0; axis < 3; ++axis) // the six faces
        for (int s : {-1, 1}) {
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            Vec3 q[4];
            const int signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                int sg[3];
                sg[axis] = s;
                sg[a1] = signs[k][0];
                sg[a2] = signs[k][1];
                q[k] = p(sg[0], sg[1], sg[2], axis);
            }
            quad(out, q[0], q[1], q[2], q[3], o);
        }
    for (int axis = 0; axis < 3; ++axis) // the twelve edges, along `axis`
        for (int s1 : {-1, 1})
            for (int s2 : {-1, 1}) {
                const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
                auto corner = [&](int sa, int towards) {
                    int sg[3];
                    sg[axis] = sa;
                    sg[a1] = s1;
                    sg[a2] = s2;
                    return p(sg[0], sg[1], sg[2], towards);
                };
                quad(out, corner(-1, a1), corner(1, a1), corner(1, a2), corner(-1, a2), o);
            }
    for (int sx : {-1, 1}) // the eight corners
        for (int sy : {-1, 1})
            for (int sz : {-1, 1})
                tri(out, p(sx, sy, sz, 0), p(sx, sy, sz, 1), p(sx, sy, sz, 2), {0, 0}, {1, 0}, {0, 1}, o);
    return out;
}

// A wheel 1 across and 1 wide along x: the tyre, then the rims on both sides (a second part).
std::vector<V> wheel(std::vector<int>& parts, int sides = kSides, int rimSides = 8) {
    const bool lean = sides < kSides;
    std::vector<V> tyre = lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, sides, true, lean);
    std::vector<V> rims = lathe({{0.3f, -0.52f}, {0.3f, 0.52f}}, rimSides, true, lean);
    // Only the rims' caps show outside the tyre; its band stays hidden inside.
    std::erase_if(rims, [](const V& v) { return std::fabs(v.normal.y) < 0.5f; });
    auto onX = [](std::vector<V>& vs) { // the lathe's axis is y; a wheel turns about x
        for (V& v : vs) {
            v.position = {v.position.y, v.position.x, -v.position.z};
            v.normal = {v.normal.y, v.normal.x, -v.normal.z};
        }
    };
    onX(tyre);
    onX(rims);
    parts = {int(tyre.size()), int(rims.size())};
    tyre.insert(tyre.end(), rims.begin(), rims.end());
    return tyre;
}

// A car's cabin, 1 × 1 × 1 with a narrower roof: the roof and floor, then the windows around
// it (a second part).
std::vector<V> cabin(std::vector<int>& parts) {
    std::vector<V> body, glass;
    const float h = 0.5f, tx = 0.4f, tzf = 0.3f, tzb = 0.4f;
    const Vec3 o(0.0f);
    const Vec3 b[4] = {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}};
    const Vec3 t[4] = {{-tx, h, -tzb}, {tx, h, -tzb}, {tx, h, tzf}, {-tx, h, tzf}};
    quad(body, t[0], t[1], t[2], t[3], o);
    quad(body, b[3], b[2], b[1], b[0], o);
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        quad(glass, b[k], b[n], t[n], t[k], o);
    }
    parts = {int(body.size()), int(glass.size())};
    body.insert(body.end(), glass.begin(), glass.end());
    return body;
}

// A roof: 1 × 1 × 1, its ridge along z at the top.
std::vector<V> prism() {
    std::vector<V> out;
    const float h = 0.5f;
    const Vec3 o(0, -0.2f, 0);
    tri(out, {-h, -h, -h}, {h, -h, -h}, {0, h, -h}, {0, 0}, {1, 0}, {0.5f, 1}, o);
    tri(out, {-h, -h, h}, {h, -h, h}, {0, h, h}, {0, 0}, {1, 0}, {0.5f, 1}, o);
    quad(out, {-h, -h, -h}, {0, h, -h}, {0, h, h}, {-h, -h, h}, o);
    quad(out, {h, -h, -h}, {0, h, -h}, {0, h, h}, {h, -h, h}, o);
    quad(out, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, o);
    return out;
}

std::vector<V> cone() { return lathe({{0.5f, -0.5f}, {0.0f, 0.5f}}, 8, true); }

} // namespace

const std::vector<std::string_view>& ProceduralMesh::shapes() {
    static const std::vector<std::string_view> s = {"box",        "cylinder", "capsule", "sphere", "plane", "quad",
                                                    "roundedBox", "wheel",    "cabin",   "prism",  "cone"};
    return s;
}

std::optional<ProceduralMesh::Mesh> ProceduralMesh::buildParts(std::string_view shape) {
    Mesh m;
    if (shape == "box") m.vertices = box();
    else if (shape == "cylinder") m.vertices = cylinder();
    else if (shape == "capsule") m.vertices = capsule();
    else if (shape == "sphere") m.vertices = sphere();
    else if (shape == "plane") m.vertices = plane();
    else if (shape == "quad") m.vertices = quadShape();
    else if (shape == "roundedBox") m.vertices = roundedBox();
    else if (shape == "wheel") m.vertices = wheel(m.parts);
    else if (shape == "cabin") m.vertices = cabin(m.parts);
    else if (shape == "prism") m.vertices = prism();
    else if (shape == "cone") m.vertices = cone();
    else return std::nullopt;
    if (m.parts.empty()) m.parts = {int(m.vertices.size())};
    return m;
}

std::optional<ProceduralMesh::Mesh> ProceduralMesh::buildCoarse(std::string_view shape, int level) {
    Mesh m;
    if (level >= 2) {
        // Only a wheel has a coarser form still: a few pixels across, it is still most of a car.
        if (shape != "wheel") return std::nullopt;
        m.vertices = wheel(m.parts, 4, 4);
        return m;
    }
    if (shape == "roundedBox") m.vertices = box(); // its cut edges are under a pixel or two by then
    else if (shape == "wheel") m.vertices = wheel(m.parts, kCoarseSides, kCoarseSides);
    else if (shape == "cylinder") m.vertices = cylinder(kCoarseSides);
    else if (shape == "sphere") m.vertices = sphere(kCoarseSides, 4);
    else if (shape == "capsule") m.vertices = capsule(kCoarseSides, 1);
    else return std::nullopt;
    if (m.parts.empty()) m.parts = {int(m.vertices.size())};
    return m;
}

std::optional<std::vector<ProceduralMesh::Vertex>> ProceduralMesh::build(std::string_view shape) {
    auto m = buildParts(shape);
    if (!m) return std::nullopt;
    return std::move(m->vertices);
}

} // namespace sc
