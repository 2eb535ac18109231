#pragma once
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace sc {

// A triangle mesh: either a built-in shape by name ("box", "plane", "quad", "cylinder",
// "sphere", "capsule", measured as the renderer's built-in meshes) or the triangles given in
// `vertices` and `triangles` (three vertex indices a triangle), in the object's own frame.
//
// A mesh that is not convex is for static ground and walls (and kinematic bodies); on a body
// that physics moves its convex hull is used instead.
class MeshCollider : public Collider {
public:
    std::string mesh;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    bool convex = false;

    Kind kind() const override { return Kind::Mesh; }
    Bounds localBounds() const override;
    ShapeKey shapeKey() const override;

    // Replaces the triangles; the physics sees them at its next step. (Editing `vertices` or
    // `triangles` in place is seen only when their counts change.)
    void setTriangles(std::vector<Vec3> verts, std::vector<int> tris);

    // The triangles in the object's own frame: the built-in shape, or the given lists. Returns
    // false, with `error` saying why, when there are none to use.
    bool buildTriangles(std::vector<Vec3>& verts, std::vector<int>& tris, std::string& error) const;

    // The built-in shapes by name; false for an unknown name.
    static bool builtInMesh(const std::string& name, std::vector<Vec3>& verts, std::vector<int>& tris);

private:
    std::uint64_t version_ = 0;
};

} // namespace sc
