#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"

namespace sc {

// Fades the picture of its object (a UI image, or else a sprite renderer) out to transparent or
// in to opaque white, in unscaled time so that a paused game still fades.
class ScreenFader : public Behaviour {
public:
    float fadeSpeed = 1.5f; // the share of the way covered per second
    Ref<SpriteRenderer> sr;
    Ref<UiImage> FadeImg;
    bool DoFade = false;
    bool UnDoFade = true;

    void FadeToBlack(float speed);
    void FadeToClear(float speed);

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
