/*
 * Watches a car's distance to a point to swap cameras once, and on request loads the level whose
 * name is held in the shared fields.
 */
#include "combat/AnimationScene.h"

#include "combat/CombatScene.h"
#include "platform/core/Engine.h"
#include "shell/SharedFields.h"

namespace sc {

void AnimationScene::Play() {
    if (GameObject* screen = LoadingScreen.get()) screen->setActive(true);
    const std::string& next = SharedFields::LevelSelection_GGegone::levelLoaded;
    if (next.empty()) {
        logMissing(*this, "no level chosen to load after the scripted scene");
        return;
    }
    engine().loadScene(next);
}

void AnimationScene::onUpdate() {
    GameObject* car = Car.get();
    GameObject* point = CarReachPoint.get();
    // While either object is missing the wait goes on; the swap comes on the first frame with less
    // than 0.5 units between their positions.
    if (arrived_ || !car || !point || glm::length(car->position() - point->position()) >= 0.5f) return;
    arrived_ = true; // once: the switch needs no repeating
    enableCamera(engine().find("MainCamera"), false);
    if (GameObject* cam = car->findChild("ActionCamera")) cam->setActive(true);
}

} // namespace sc
