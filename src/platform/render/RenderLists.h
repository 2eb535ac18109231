#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"

namespace sc {

class Camera;
class Light;
class MeshRenderer;
class ParticleEmitter;
class SpriteRenderer;

// The live drawable components of the engine, one flat list per type, so that a frame's
// drawing visits only what is drawn: no walk of the scene tree, no cast per component. Each
// component puts itself in when it goes live (created, enabled, its object activated) and takes
// itself out when it stops being live (disabled, deactivated, destroyed), as the engine's
// handler lists do.
//
// Cameras and lights keep the order they went live in (the first live directional light is the
// sun); meshes, sprites and emitters are kept in no particular order, so that taking one out
// costs the same however many there are.
class RenderLists : public EngineSystem {
public:
    // The engine's lists; made the first time they are asked for.
    static RenderLists& of(Engine& engine);

    const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }

    // `slot` is the component's own note of where it sits, kept for taking it out.
    void add(MeshRenderer& c, std::size_t& slot) { addUnordered(meshes_, &c, slot); }
    void remove(MeshRenderer& c, std::size_t& slot) { removeUnordered(meshes_, &c, slot); }
    void add(ParticleEmitter& c, std::size_t& slot) { addUnordered(emitters_, &c, slot); }
    void remove(ParticleEmitter& c, std::size_t& slot) { removeUnordered(emitters_, &c, slot); }
    void add(SpriteRenderer& c, std::size_t& slot) { addUnordered(sprites_, &c, slot); }
    void remove(SpriteRenderer& c, std::size_t& slot) { removeUnordered(sprites_, &c, slot); }
    void add(Camera& c);
    void remove(Camera& c);
    void add(Light& c);
    void remove(Light& c);

    static constexpr std::size_t kNone = ~std::size_t(0);

private:
    // The slots of the others are kept in their own components: the one moved into the gap
    // learns its new place through `slotOf`.
    template <class T> void addUnordered(std::vector<T*>& list, T* c, std::size_t& slot) {
        if (slot != kNone) return;
        slot = list.size();
        list.push_back(c);
    }
    template <class T> void removeUnordered(std::vector<T*>& list, T* c, std::size_t& slot) {
        if (slot == kNone || slot >= list.size() || list[slot] != c) return;
        T* last = list.back();
        list[slot] = last;
        slotOf(*last) = slot;
        list.pop_back();
        slot = kNone;
    }
    static std::size_t& slotOf(MeshRenderer& c);
    static std::size_t& slotOf(ParticleEmitter& c);
    static std::size_t& slotOf(SpriteRenderer& c);

    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleEmitter*> emitters_;
    std::vector<SpriteRenderer*> sprites_;
};

} // namespace sc
