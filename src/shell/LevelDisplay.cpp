/*
 * On start it loads a picture chosen by the scene's build index and gives it to the object; a
 * failed load is logged and leaves the component's picture alone.
 */
#include "shell/LevelDisplay.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"

namespace sc {

void LevelDisplay::onStart() {
    const std::string name = "levels/" + std::to_string(engine().sceneIndex() - 1);
    spr = engine().resources().texture(name);
    if (!spr) {
        engine().log().error("LevelDisplay on " + object().path() + ": no picture \"" + name + "\"; keeping the one it has");
        return;
    }
    // The UI image is tried only when there is no sprite renderer.
    if (auto* sprite = object().get<SpriteRenderer>()) sprite->sprite = spr;
    else if (auto* image = object().get<UiImage>()) image->sprite = spr;
}

void LevelDisplay::Dell() { engine().destroy(&object(), 1); }

} // namespace sc
