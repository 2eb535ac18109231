/*
 * Lists the emitter for rendering while enabled; disabling also stops it and drops any burst not
 * yet taken.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/render/RenderLists.h"

namespace sc {

void ParticleEmitter::onEnable() {
    RenderLists::of(engine()).add(*this, listSlot_);
    if (playOnAwake) play();
}

void ParticleEmitter::onDisable() {
    if (RenderLists* lists = engine().service<RenderLists>()) lists->remove(*this, listSlot_);
    stop();
    burst_ = 0;
}

} // namespace sc
