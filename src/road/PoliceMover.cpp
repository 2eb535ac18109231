#include "road/PoliceMover.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "shell/StoredSettings.h"

namespace sc {

void PoliceMover::onStart() {
    const int chosen = engine().settings().getInt(StoredSettings::SelectedHorse);
    for (size_t i = 0; i < selectedPlayer.size(); ++i)
        if (static_cast<int>(i) == chosen) target = selectedPlayer[i];
}

void PoliceMover::onUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    GameObject& car = object();
    const Vec3 goal = t->position();
    const Vec3 at = moveTowards(car.position(), goal, speed * deltaTime());
    car.setPosition(at);
    // On the target there is nothing to look along: the car keeps facing the way it came.
    car.setRotation(lookRotation(goal - at, Vec3(0, 1, 0), car.rotation()));
}

} // namespace sc
