#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class UiImage;

// The loading spinner: fills its image once every `time` seconds of game time and starts
// again from empty. It sets the game running (time scale 1) when it starts, because the
// panels that carry it wait on game time.
class SpinnerScript : public Behaviour {
public:
    Ref<UiImage> circularSilder;
    float time = 1;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
