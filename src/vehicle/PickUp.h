#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"
#include "shell/SharedFields.h"

namespace sc {

class GameObject;
class UiText;

// Counts the cars ("Pick Up") the vehicle collects through its trigger volume and wins the
// level at fifteen; a "GoUp" volume shows `ups` for 20 s.
class PickUp : public Behaviour {
public:
    Ref<UiText> countText;
    Ref<GameObject> Explosion;
    ClipRef ExplosionClip;
    Ref<GameObject> ups;

    // Cars collected in this level (the drums of the combat levels lower it too).
    static inline int& totalCollectedBottles = SharedFields::PickUp::totalCollectedBottles;
    static constexpr int kToWin = 15;

    Routine GoUps();

    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(Collider& other) override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void showCount();
    int shown_ = -1;
};

} // namespace sc
