#include "props/Healthbar_NativeAd.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiImage.h"

namespace sc {

void Healthbar_NativeAd::onStart() {
    if (UiImage* image = circularSilder.get()) image->setFillAmount(0);
}

void Healthbar_NativeAd::onUpdate() {
    UiImage* image = circularSilder.get();
    // No time to fill in (or none that is a number): it stays as it is rather than show NaN.
    if (!image || !(time > 0) || !std::isfinite(time)) return;
    image->setFillAmount(image->fillAmount() + deltaTime() / time);
}

} // namespace sc
