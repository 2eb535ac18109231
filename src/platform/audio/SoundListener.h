#pragma once
#include "platform/core/Component.h"

namespace sc {

class Engine;

// Marks where the game is heard from (usually the main camera). The listener volume is global
// and outlives scenes, so it lives in the engine's SoundSystem (`listenerVolume`); `volume`
// here reads and writes that one value, so scripts and scenes can see it.
class SoundListener : public Component {
public:
    float volume() const;
    void setVolume(float v);
    unsigned needs() const override { return 0; }
};

// The global listener volume (1 without a sound system), and setting it (clamped to 0..1).
float listenerVolume(Engine& engine);
void setListenerVolume(Engine& engine, float v);

} // namespace sc
