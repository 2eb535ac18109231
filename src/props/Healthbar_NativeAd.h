#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class UiImage;

// The ring of a loading panel: fills its image over `time` seconds of game time and stays full.
class Healthbar_NativeAd : public Behaviour {
public:
    Ref<UiImage> circularSilder;
    float time = 1;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
