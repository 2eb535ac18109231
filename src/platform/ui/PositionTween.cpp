/*
 * Moves an object along a straight line by elapsed time. Each update adds the frame's time, and
 * apply() places the object from progress(), so the position depends on elapsed_ alone and no
 * error builds up.
 */
#include "platform/ui/PositionTween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiElement.h"

namespace sc {

void PositionTween::play() {
    elapsed_ = 0;
    apply();
}

bool PositionTween::finished() const { return style == Style::Once && elapsed_ >= delay + std::max(duration, 0.0f); }

// With delay 1, duration 2 and elapsed 4, u is 1.5: Once gives 1, Loop 0.5, and PingPong 0.5 on
// its way back.
float PositionTween::progress() const {
    const float t = elapsed_ - delay;
    if (t <= 0) return 0;
    // A zero or negative duration jumps to the end, with no division.
    if (!(duration > 0)) return 1;
    const float u = t / duration;
    switch (style) {
    case Style::Once: return std::min(u, 1.0f);
    case Style::Loop: return u - std::floor(u);
    case Style::PingPong: {
        const float q = std::fmod(u, 2.0f);
        return q <= 1 ? q : 2 - q;
    }
    }
    return 1;
}

void PositionTween::onUpdate() {
    const Time& t = engine().time();
    elapsed_ += ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
    apply();
}

void PositionTween::apply() {
    const Vec2 p = from + (to - from) * progress();
    if (UiElement* ui = object().get<UiElement>()) {
        ui->setAnchoredPosition(p);
    } else {
        const Vec3 local = object().localPosition();
        object().setLocalPosition({p.x, p.y, local.z});
    }
}

} // namespace sc
