/*
 * Lookups and switches shared by the combat behaviours, written so that a missing part makes a
 * step do nothing. The camera and HUD helpers check each lookup before using it, so callers can
 * pass a null object or run in a scene without a dialog controller.
 */
#include "combat/CombatScene.h"

#include "level/ByName.h"
#include "level/PanelsHandler_GGegone.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace sc {

PanelsHandler_GGegone* mainPanels(Engine& engine) {
    GameObject* cam = engine.find("Main Camera");
    return cam ? cam->get<PanelsHandler_GGegone>() : nullptr;
}

Camera* cameraOn(GameObject* object) { return object ? object->get<Camera>() : nullptr; }

void enableCamera(GameObject* object, bool on) {
    if (Camera* c = cameraOn(object)) c->setEnabled(on);
}

void showHud(Engine& engine, bool on) {
    if (PanelsHandler_GGegone* p = mainPanels(engine)) {
        if (on) p->ShowUI();
        else p->ClearUI();
    }
}

void playOnce(GameObject& object, const ClipRef& clip) {
    if (auto* s = object.get<SoundSource>(); s && clip && s->live()) s->playOneShot(clip);
}

GameObject* spawnEffect(Engine& engine, const TemplateRef& effect, const Vec3& at, float seconds) {
    if (!effect) return nullptr;
    GameObject& copy = engine.instantiate(effect, at, Quat(1, 0, 0, 0));
    // With 1 the copy goes after a second; with 0 or less no removal is scheduled, and the
    // returned pointer is the caller's means to remove it.
    if (seconds > 0) engine.destroy(&copy, seconds);
    return &copy;
}

void logMissing(const Component& c, const std::string& what) {
    c.engine().log().error(logPrefix(c) + what);
}

} // namespace sc
