/*
 * Limits the fill share to 0..1, with NaN becoming 0.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace sc {

void UiImage::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

} // namespace sc
