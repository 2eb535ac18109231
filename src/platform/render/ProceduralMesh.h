#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace sc {

// The built-in shapes as flat-shaded triangles: every triangle has its own three vertices and
// carries its face's normal, which gives the clean low-poly look.
//
// Sizes, all centred on the object's origin: box 1 × 1 × 1; sphere 1 across; cylinder and
// capsule 1 across and 2 high along y; plane 10 × 10 on x/z facing +y; quad 1 × 1 on x/y facing
// −z (towards a camera that looks along +z).
//
// Winding: cross(b − a, c − a) points out of the shape for each triangle (a, b, c). The world
// is left-handed (+z forward), so seen from outside these triangles run clockwise on screen.
class ProceduralMesh {
public:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };

    // The triangles of "box", "cylinder", "capsule", "sphere", "plane" or "quad"; nothing for
    // another name.
    static std::optional<std::vector<Vertex>> build(std::string_view shape);
    static const std::vector<std::string_view>& shapes();
};

} // namespace sc
