#include "platform/render/ParticleEmitter.h"

namespace sc {

void ParticleEmitter::onEnable() {
    if (playOnAwake) play();
}

void ParticleEmitter::onDisable() {
    stop();
    burst_ = 0;
}

} // namespace sc
