/*
 * Moves the picture's colour a share of the remaining way to a target at each update, so the
 * change is quick at first and slows near the end. The two flags choose the target, and onStart
 * chooses which component is coloured.
 */
#include "ads/ScreenFader.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"

namespace sc {

namespace {

Color toward(Color from, Color to, float t) {
    // Without the upper limit a long frame would overshoot: speed 1.5 over a 1 s frame gives 1.5,
    // which is cut to 1 and lands on the target.
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

} // namespace

void ScreenFader::onStart() {
    if (auto* image = object().get<UiImage>()) FadeImg.reset(image);
    else if (auto* sprite = object().get<SpriteRenderer>()) sr.reset(sprite);
    // Replaces whatever was asked for before the start, so an earlier FadeToBlack is lost.
    DoFade = false;
    UnDoFade = true;
}

void ScreenFader::onUpdate() {
    if (!DoFade && !UnDoFade) return;
    const Color target = DoFade ? Color{0, 0, 0, 0} : Color{1, 1, 1, 1};
    // At speed 1.5 and a 0.02 s frame this is 0.03, so an alpha of 1 heading for 0 becomes 0.97,
    // then 0.9409.
    const float t = fadeSpeed * engine().time().unscaledDeltaTime;
    if (UiImage* image = FadeImg.get()) image->color = toward(image->color, target, t);
    else if (SpriteRenderer* sprite = sr.get()) sprite->color = toward(sprite->color, target, t);
}

void ScreenFader::FadeToBlack(float speed) {
    fadeSpeed = speed;
    DoFade = true;
    UnDoFade = false;
}

void ScreenFader::FadeToClear(float speed) {
    fadeSpeed = speed;
    UnDoFade = true;
    DoFade = false;
}

} // namespace sc
