#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;

// The flat pieces of the scene that a look could lay over the ground (planes and boxes drawn
// with a material), hidden levels' included, grouped by material. Made with one walk of the
// scene and shared by every car that asks, until objects or components are added or destroyed:
// a street of cars starting together costs one walk, not one each.
class RoadPieces : public EngineSystem {
public:
    struct Piece {
        Ref<GameObject> object;
        float half; // of the mesh's square in its own units
    };

    // The engine's lookup; made the first time it is asked for.
    static RoadPieces& of(Engine& engine);

    // Appends the pieces drawn with any of `materials`, in scene order for each material.
    void collect(Engine& engine, const std::vector<MaterialRef>& materials, std::vector<Piece>& out);

private:
    struct Group {
        MaterialRef material;
        std::vector<Piece> pieces;
    };
    void rebuild(Engine& engine);

    std::vector<Group> groups_;
    // The scene as it stood when made.
    TreeChanges madeAt_;
};

} // namespace sc
