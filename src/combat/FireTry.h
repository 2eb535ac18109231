#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class UiText;

// A counted rocket launcher: each shot lowers the count shown in its label; an empty launcher
// says so in the log and fires nothing. Space fires too, where a scene has no hand brake on it.
class FireTry : public Behaviour {
public:
    TemplateRef bulletPrefab;
    float attackSpeed = 100;
    ClipRef FireAudio;
    float rocketNo = 100;
    Ref<UiText> RocketNoText;

    void Fire();

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
