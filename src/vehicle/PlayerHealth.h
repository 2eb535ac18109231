#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;
class SoundSource;
class UiImage;

// A self-contained health meter: other behaviours lower `currentHealth`; at zero it plays the
// death sound and leaves a copy of the death effect, once.
class PlayerHealth : public Behaviour {
public:
    float maxHealth = 100;
    float currentHealth = 100;
    Ref<UiImage> healthProgress;
    Ref<SoundSource> audioSource;
    ClipRef deathSound;
    Ref<GameObject> particles;
    bool explode = true;
    bool playerDead = false;

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }
};

} // namespace sc
