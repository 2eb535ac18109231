/*
 * Caches the scene's plane and box pieces, grouped by material, as one service per engine. A
 * request first compares the engine's tree-change mark with the one saved by the last rebuild, and
 * walks the scene again only if they differ.
 */
#include "vehicle/RoadPieces.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace sc {

RoadPieces& RoadPieces::of(Engine& engine) {
    if (RoadPieces* pieces = engine.service<RoadPieces>()) return *pieces;
    return engine.addService(std::make_unique<RoadPieces>());
}

void RoadPieces::rebuild(Engine& engine) {
    groups_.clear();
    std::unordered_map<const Material*, std::size_t> index; // a scene may hold many materials
    engine.forEachObject(
        [&](GameObject& o) {
            const MeshRenderer* r = o.get<MeshRenderer>();
            if (!r) return;
            const MaterialRef m = r->sharedMaterial();
            if (!m) return;
            float half;
            if (r->mesh == "plane") half = 5.0f;
            else if (r->mesh == "box" || r->mesh == "roundedBox") half = 0.5f;
            else return;
            // A new material maps to the slot about to be pushed: with two groups present it gets
            // 2, and later pieces with that material find 2 again.
            const auto [at, added] = index.try_emplace(m.get(), groups_.size());
            if (added) groups_.push_back({m, {}});
            groups_[at->second].pieces.push_back({&o, half});
        },
        true);
    madeAt_ = engine.treeChanges();
}

void RoadPieces::collect(Engine& engine, const std::vector<MaterialRef>& materials, std::vector<Piece>& out) {
    if (madeAt_ != engine.treeChanges()) rebuild(engine);
    // Walking the groups rather than `materials` means a material listed twice still adds its
    // pieces once.
    for (const Group& g : groups_)
        if (std::find(materials.begin(), materials.end(), g.material) != materials.end())
            out.insert(out.end(), g.pieces.begin(), g.pieces.end());
}

} // namespace sc
