#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderLists.h"

namespace sc {

void MeshRenderer::onEnable() { RenderLists::of(engine()).add(*this, listSlot_); }

void MeshRenderer::onDisable() {
    if (RenderLists* lists = engine().service<RenderLists>()) lists->remove(*this, listSlot_);
}

Material& MeshRenderer::material() {
    if (hasInstanceMaterial()) return *instance_;
    // The list may have been replaced since the last copy (a new paint), so a copy is made of
    // whatever is first now.
    Material copy;
    if (!materials.empty() && materials.front()) {
        copy = *materials.front();
        copy.name += " (Instance)";
    } else {
        copy.name = "Default (Instance)";
    }
    instance_ = std::make_shared<Material>(std::move(copy));
    if (materials.empty())
        materials.push_back(instance_);
    else
        materials.front() = instance_;
    return *instance_;
}

} // namespace sc
