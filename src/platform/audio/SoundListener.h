#pragma once
#include "platform/core/Component.h"

namespace sc {

// Marks where the game is heard from (usually the main camera). The listener volume is global
// and outlives scenes, so it lives in the engine's SoundSystem (`listenerVolume`), not here.
class SoundListener : public Component {
public:
    unsigned needs() const override { return 0; }
};

} // namespace sc
