/*
 * Spawns missiles at its own place until a falling count runs out.
 */
#include "combat/BigMussileFire.h"

#include "combat/CombatScene.h"
#include "combat/LauncherCount.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace sc {

void BigMussileFire::onUpdate() {
    if (Input::of(engine()).keyDown("Space")) engine().log().write("Shoot");
}

void BigMussileFire::Fire() {
    BigMisleno -= 1;
    // Starting from 2, two calls show 1 and 0 and fire; the third reaches -1 and stops here.
    if (BigMisleno < 0) {
        engine().log().write("BulletNo Finished");
        return;
    }
    showCount(BulletNoText.get(), BigMisleno);
    playOnce(object(), FireAudio);
    if (BigMissilePrefab) engine().instantiate(BigMissilePrefab, object().position(), object().rotation());
}

} // namespace sc
