/*
 * Finds or creates the engine's one set of lists and keeps cameras and lights by linear search:
 * adding skips one that is already there, and erasing closes the gap without changing the order of
 * the rest.
 */
#include "platform/render/RenderLists.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"

namespace sc {

RenderLists& RenderLists::of(Engine& engine) {
    if (RenderLists* lists = engine.service<RenderLists>()) return *lists;
    return engine.addService(std::make_unique<RenderLists>());
}

void RenderLists::add(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void RenderLists::remove(Camera& c) { std::erase(cameras_, &c); }

void RenderLists::add(Light& c) {
    if (std::find(lights_.begin(), lights_.end(), &c) == lights_.end()) lights_.push_back(&c);
}

void RenderLists::remove(Light& c) { std::erase(lights_, &c); }

// removeUnordered writes the moved component's new index through these. They are defined here
// because the header only forward-declares the component types.
std::size_t& RenderLists::slotOf(MeshRenderer& c) { return c.listSlot_; }
std::size_t& RenderLists::slotOf(ParticleEmitter& c) { return c.listSlot_; }
std::size_t& RenderLists::slotOf(SpriteRenderer& c) { return c.listSlot_; }

} // namespace sc
