#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class UiText;

// The big-missile launcher: two shots by default, counted down in its label; its button fires,
// the Space key only says so in the log.
class BigMussileFire : public Behaviour {
public:
    TemplateRef BigMissilePrefab;
    float attackSpeed = 100;
    ClipRef FireAudio;
    float BigMisleno = 2;
    Ref<UiText> BulletNoText;

    void Fire();

    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
