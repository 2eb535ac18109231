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
// −z (towards a camera that looks along +z); roundedBox 1 × 1 × 1 with cut edges; wheel 1 across
// and 1 wide, turning about x; cabin 1 × 1 × 1 with a narrower roof; prism 1 × 1 × 1 with its
// ridge along z at the top (a roof); cone 1 across and 1 high, its tip up.
//
// Parts: a mesh may be cut into parts, each drawn with its own material (the renderer's list,
// in order). wheel: tyre, rims; cabin: roof and floor, windows; every other shape is one part.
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

    struct Mesh {
        std::vector<Vertex> vertices; // part by part
        std::vector<int> parts;       // how many vertices each part has, in order
    };

    // The triangles of one of shapes(); nothing for another name.
    static std::optional<std::vector<Vertex>> build(std::string_view shape);
    static std::optional<Mesh> buildParts(std::string_view shape);
    // The same shape with fewer facets (a rounded box without its cut edges), in the same
    // parts and size, for drawing it where it covers few pixels; level 2 coarser still (a
    // wheel only); nothing for a shape that has no such form.
    static std::optional<Mesh> buildCoarse(std::string_view shape, int level = 1);
    static const std::vector<std::string_view>& shapes();
};

} // namespace sc
