/*
 * Keeps the player car frozen and the controls hidden until startGame frees both and swaps the
 * cameras. startGame then starts a chain of two routines: one shows the enemy car after 1 s, and
 * the next hides it 60 s after that.
 */
#include "level/StartGameMission.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "shell/SceneObjects.h"

namespace sc {

namespace {

void setConstraints(const Ref<GameObject>& car, RigidBody::Constraints c) {
    GameObject* o = car.get();
    // An empty reference or a car without a RigidBody is skipped silently.
    if (auto* rb = o ? o->get<RigidBody>() : nullptr) rb->constraints = c;
}

} // namespace

void StartGameMission::onStart() {
    setShown(Controlls, false);
    setConstraints(carPlayer, RigidBody::Constraints::FreezeAll);
    setShown(MainCamera1, false);
}

void StartGameMission::startGame() {
    setShown(dialogMission, false);
    setShown(Controlls, true);
    setConstraints(carPlayer, RigidBody::Constraints::None);
    setShown(MainCamera1, true);
    setShown(MainCamerA2, false);
    startRoutine("enableEnemyCar");
}

Routine StartGameMission::enableEnemyCar() {
    co_await waitSeconds(1);
    setShown(EnemyCar, true);
    startRoutine("disableEnemyCar");
}

Routine StartGameMission::disableEnemyCar() {
    co_await waitSeconds(60);
    setShown(EnemyCar, false);
}

} // namespace sc
