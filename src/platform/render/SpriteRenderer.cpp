#include "platform/render/SpriteRenderer.h"

#include "platform/render/RenderLists.h"

namespace sc {

void SpriteRenderer::onEnable() { RenderLists::of(engine()).add(*this, listSlot_); }

// Looks the lists up without of(), so that disabling a sprite never creates them.
void SpriteRenderer::onDisable() {
    if (RenderLists* lists = engine().service<RenderLists>()) lists->remove(*this, listSlot_);
}

} // namespace sc
