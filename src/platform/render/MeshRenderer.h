#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

namespace sc {

// Draws a mesh with a list of materials (one per sub-mesh). The materials are shared with
// every other renderer that uses them; material() gives this renderer its own copy first, so
// that a brake light that glows does not light up every other car.
class MeshRenderer : public Component {
public:
    // A built-in shape ("box", "cylinder", "capsule", "sphere", "plane", "quad") or the name of
    // a mesh asset.
    std::string mesh = "box";
    std::vector<MaterialRef> materials;
    bool castShadows = true;

    // The first material, shared; nullptr when the list is empty.
    MaterialRef sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    // The first material, this renderer's own: on first use it replaces the shared one with a
    // copy named "NAME (Instance)". A renderer without materials gets a plain white one.
    Material& material();
    // True when the first material is this renderer's own copy.
    bool hasInstanceMaterial() const { return instance_ && !materials.empty() && materials.front() == instance_; }

    void onEnable() override;
    void onDisable() override;
    unsigned needs() const override { return 0; }

    // The renderer's copy of where this renderer's object is in the world, worked out again
    // only when its placement (or a parent's) changes, so that a still scene costs no matrix work.
    struct Placed {
        unsigned version = ~0u;
        const GameObject* parent = nullptr;
        Mat4 model{1.0f};
        float normal[12]{}; // the normal matrix's three columns (xyz used)
        float scale = 1;    // the largest of the three axes
        Vec3 axes{1};       // the length of each of them
        bool mirrored = false;
        bool normalDue = true; // the normal matrix is out of date
        std::size_t meshSlot = ~std::size_t(0); // where the renderer noted this mesh, checked against its name
    };
    mutable Placed placed;

private:
    friend class RenderLists;
    MaterialRef instance_;
    std::size_t listSlot_ = ~std::size_t(0); // where it sits in the engine's list of live meshes
};

} // namespace sc
