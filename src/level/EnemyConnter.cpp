/*
 * Counts the active objects tagged Enemy each frame and, at zero, silences the player's sound at
 * once and starts the routine that opens the success dialog later. A scene with no active enemy on
 * the first update wins in the same way.
 */
#include "level/EnemyConnter.h"

#include <string>

#include "level/ByName.h"
#include "platform/core/Engine.h"
#include "platform/audio/SoundSource.h"

namespace sc {

void EnemyConnter::onUpdate() {
    const int count = static_cast<int>(engine().activeWithTag("Enemy").size());
    // Logged when it changes rather than every frame, which would bury the log.
    if (count != lastCount_) engine().log().write("enemies left: " + std::to_string(count));
    lastCount_ = count;
    if (count != 0 || win) return;
    if (GameObject* player = engine().findWithTag("Player"))
        if (auto* sound = player->get<SoundSource>()) sound->setEnabled(false);
    startRoutine(Success(2));
    // Keeps later frames, where the count is still zero, from starting the routine again.
    win = true;
}

Routine EnemyConnter::Success(float seconds) {
    co_await waitSeconds(seconds);
    callNamed(*this, engine().find("Main Camera"), "PanelsHandler_GGegone", "Dia_Success", "for the last enemy");
}

} // namespace sc
