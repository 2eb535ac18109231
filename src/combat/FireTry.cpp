#include "combat/FireTry.h"

#include "combat/CombatScene.h"
#include "combat/LauncherCount.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace sc {

void FireTry::onUpdate() {
    // Read every frame rather than every physics step, so that no press is lost.
    if (Input::of(engine()).keyDown("Space")) {
        engine().log().write("Shoot");
        Fire();
    }
}

void FireTry::Fire() {
    rocketNo -= 1;
    if (rocketNo < 0) {
        engine().log().write("Rocket Finished");
        return;
    }
    showCount(RocketNoText.get(), rocketNo);
    playOnce(object(), FireAudio);
    if (bulletPrefab) engine().instantiate(bulletPrefab, object().position(), object().rotation());
}

} // namespace sc
