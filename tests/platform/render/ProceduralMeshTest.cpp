#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/render/ProceduralMesh.h"

namespace sc::test {
namespace {

struct Bounds {
    Vec3 lo{1e9f}, hi{-1e9f};
};

Bounds boundsOf(const std::vector<ProceduralMesh::Vertex>& v) {
    Bounds b;
    for (auto& p : v) b.lo = glm::min(b.lo, p.position), b.hi = glm::max(b.hi, p.position);
    return b;
}

TEST(ProceduralMeshTest, ShapesHaveTheirSizes) {
    struct Case {
        const char* shape;
        Vec3 lo, hi;
    };
    const std::vector<Case> cases = {
        {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"plane", {-5, 0, -5}, {5, 0, 5}},
        {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        auto v = ProceduralMesh::build(c.shape);
        ASSERT_TRUE(v);
        const Bounds b = boundsOf(*v);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.lo[i], c.lo[i], 0.02f);
            EXPECT_NEAR(b.hi[i], c.hi[i], 0.02f);
        }
    }
}

// Each triangle's normal is its face's, unit length, and the winding agrees with it:
// cross(b - a, c - a) points the same way.
TEST(ProceduralMeshTest, EveryTriangleIsFlatAndWoundTowardsItsNormal) {
    for (std::string_view shape : ProceduralMesh::shapes()) {
        SCOPED_TRACE(std::string(shape));
        auto v = *ProceduralMesh::build(shape);
        ASSERT_FALSE(v.empty());
        ASSERT_EQ(v.size() % 3, 0u);
        for (size_t i = 0; i < v.size(); i += 3) {
            const Vec3 n = glm::normalize(glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position));
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(glm::length(v[i + k].normal), 1.0f, 1e-4f);
                EXPECT_GT(glm::dot(v[i + k].normal, n), 0.999f) << "triangle " << i / 3;
            }
        }
    }
}

// For a closed surface whose faces all point out, the area-weighted normals sum to nothing and
// every face looks away from the centre; a missing or turned face breaks one of the two.
TEST(ProceduralMeshTest, SolidsAreClosedAndFaceOutwards) {
    for (const char* shape : {"box", "sphere", "cylinder", "capsule", "roundedBox", "cabin", "prism", "cone"}) {
        SCOPED_TRACE(shape);
        auto v = *ProceduralMesh::build(shape);
        Vec3 sum(0.0f);
        for (size_t i = 0; i < v.size(); i += 3) {
            const Vec3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
            sum += glm::cross(b - a, c - a) * 0.5f;
            EXPECT_GT(glm::dot(v[i].normal, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
        }
        EXPECT_LT(glm::length(sum), 1e-4f);
    }
}

TEST(ProceduralMeshTest, FlatShapesFaceTheirWay) {
    const auto plane = *ProceduralMesh::build("plane"), quad = *ProceduralMesh::build("quad");
    for (auto& p : plane) EXPECT_EQ(p.normal, Vec3(0, 1, 0));
    for (auto& p : quad) EXPECT_EQ(p.normal, Vec3(0, 0, -1));
}

// Parts cover the vertices in whole triangles; the wheel's rims and the cabin's windows are
// parts of their own, so that they can take another material.
TEST(ProceduralMeshTest, PartsCoverTheMeshInWholeTriangles) {
    for (std::string_view shape : ProceduralMesh::shapes()) {
        SCOPED_TRACE(std::string(shape));
        const auto m = *ProceduralMesh::buildParts(shape);
        int sum = 0;
        for (int n : m.parts) {
            EXPECT_GT(n, 0);
            EXPECT_EQ(n % 3, 0);
            sum += n;
        }
        EXPECT_EQ(sum, int(m.vertices.size()));
        EXPECT_EQ(m.parts.size(), shape == "wheel" || shape == "cabin" ? 2u : 1u);
    }
    // The rims stand out of the tyre on both sides, across x.
    const auto w = *ProceduralMesh::buildParts("wheel");
    float rimX = 0;
    for (size_t i = size_t(w.parts[0]); i < w.vertices.size(); ++i) rimX = std::max(rimX, std::fabs(w.vertices[i].position.x));
    EXPECT_GT(rimX, 0.5f);
}

// A coarse form stands in for its shape far away: the same parts, in the same box, fewer
// triangles in each part than the form before it, closed and turned out as the shape is.
TEST(ProceduralMeshTest, CoarseFormsKeepTheShapesPartsAndSizeWithFewerTriangles) {
    struct Case {
        const char* shape;
        int level;
    };
    for (const Case c : {Case{"roundedBox", 1}, Case{"wheel", 1}, Case{"wheel", 2}, Case{"cylinder", 1}, Case{"sphere", 1},
                         Case{"capsule", 1}}) {
        const char* shape = c.shape;
        SCOPED_TRACE(std::string(shape) + " level " + std::to_string(c.level));
        const auto fine = c.level == 1 ? *ProceduralMesh::buildParts(shape) : *ProceduralMesh::buildCoarse(shape, c.level - 1);
        const auto coarse = ProceduralMesh::buildCoarse(shape, c.level);
        ASSERT_TRUE(coarse);
        ASSERT_EQ(coarse->parts.size(), fine.parts.size());
        for (size_t k = 0; k < fine.parts.size(); ++k) EXPECT_LT(coarse->parts[k], fine.parts[k]) << "part " << k;
        const Bounds a = boundsOf(fine.vertices), b = boundsOf(coarse->vertices);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.lo[i], a.lo[i], 0.07f);
            EXPECT_NEAR(b.hi[i], a.hi[i], 0.07f);
        }
        Vec3 sum(0.0f);
        const auto& v = coarse->vertices;
        for (size_t i = 0; i + 2 < size_t(coarse->parts[0]); i += 3) {
            const Vec3 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
            sum += glm::cross(q - p, r - p) * 0.5f;
            EXPECT_GT(glm::dot(v[i].normal, (p + q + r) / 3.0f), 0.0f) << "triangle " << i / 3;
        }
        EXPECT_LT(glm::length(sum), 1e-4f);
    }
    for (const char* shape : {"box", "cabin", "plane", "teapot"}) EXPECT_FALSE(ProceduralMesh::buildCoarse(shape)) << shape;
    EXPECT_FALSE(ProceduralMesh::buildCoarse("roundedBox", 2));
}

TEST(ProceduralMeshTest, UnknownShapeHasNoMesh) { EXPECT_FALSE(ProceduralMesh::build("teapot")); }

} // namespace
} // namespace sc::test
