/*
 * Reads and writes the one listener volume kept in the engine's SoundSystem. In an engine without
 * that system, reads give 1 and writes are dropped without a log entry.
 */
#include "platform/audio/SoundListener.h"

#include <algorithm>

#include "platform/audio/SoundSystem.h"
#include "platform/core/Engine.h"

namespace sc {

float listenerVolume(Engine& engine) {
    const SoundSystem* s = engine.system<SoundSystem>();
    return s ? s->listenerVolume : 1.0f;
}

void setListenerVolume(Engine& engine, float v) {
    if (SoundSystem* s = engine.system<SoundSystem>()) s->listenerVolume = std::clamp(v, 0.0f, 1.0f);
}

float SoundListener::volume() const { return listenerVolume(engine()); }
void SoundListener::setVolume(float v) { setListenerVolume(engine(), v); }

} // namespace sc
