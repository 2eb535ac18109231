#include "combat/BigMussileFire.h"

#include "combat/CombatScene.h"
#include "combat/LauncherCount.h"
#include "platform/core/Engine.h"

namespace sc {

void BigMussileFire::onUpdate() {
    if (engine().input().keyDown("Space")) engine().log().write("Shoot");
}

void BigMussileFire::Fire() {
    BigMisleno -= 1;
    if (BigMisleno < 0) {
        engine().log().write("BulletNo Finished");
        return;
    }
    showCount(BulletNoText.get(), BigMisleno);
    playOnce(object(), FireAudio);
    if (BigMissilePrefab) engine().instantiate(BigMissilePrefab, object().position(), object().rotation());
}

} // namespace sc
