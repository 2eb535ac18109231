/*
 * Swaps a level's light in and out as a matched pair: onEnable saves the sun and sky before
 * changing them, and onDisable writes the saved values back.
 */
#include "level/LevelLighting.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace sc {

void LevelLighting::onEnable() {
    // A second pass would save the level's own colours as the originals, and they could then not
    // be restored.
    if (applied_) return;
    applied_ = true;
    if (Light* s = sun.get()) {
        savedIntensity_ = s->intensity;
        savedSun_ = s->color;
        s->intensity = sunIntensity;
        s->color = sunColor;
    }
    if (Camera* c = sky.get()) {
        savedSky_ = c->backgroundColor;
        c->backgroundColor = skyColor;
    }
    setLamps(lampsOn);
}

void LevelLighting::onDisable() {
    if (!applied_) return;
    applied_ = false;
    if (Light* s = sun.get()) {
        s->intensity = savedIntensity_;
        s->color = savedSun_;
    }
    if (Camera* c = sky.get()) c->backgroundColor = savedSky_;
    // Lamps have no saved state; they go dark whatever they were before.
    setLamps(false);
}

// Once as the level comes or goes, never per frame.
void LevelLighting::setLamps(bool on) {
    for (Light* l : object().getAllInChildren<Light>(true))
        if (l->object().name == lampName) l->setEnabled(on);
}

} // namespace sc
