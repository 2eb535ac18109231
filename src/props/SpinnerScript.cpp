#include "props/SpinnerScript.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiImage.h"

namespace sc {

void SpinnerScript::onStart() {
    engine().setTimeScale(1);
    if (UiImage* image = circularSilder.get()) image->setFillAmount(0);
}

void SpinnerScript::onUpdate() {
    UiImage* image = circularSilder.get();
    // A turn of no time (or of no number) would fill by infinity or NaN: it shows no progress.
    if (!image || !(time > 0) || !std::isfinite(time)) {
        if (image) image->setFillAmount(0);
        return;
    }
    float fill = image->fillAmount() + deltaTime() / time;
    if (fill >= 1) fill = 0;
    image->setFillAmount(fill);
}

} // namespace sc
