#pragma once
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

// Shows or hides a scene object a behaviour was given. An empty or destroyed reference is
// skipped, so one object missing from a scene does not stop the rest of a dialog from opening.
inline void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

// Plays `clip` once on the object's own sound source, over whatever it plays already (a menu
// click). Nothing without a clip or a source.
inline void playOnceOn(GameObject& object, const ClipRef& clip) {
    if (!clip) return;
    if (auto* source = object.get<SoundSource>()) source->playOneShot(clip);
}

// Child `index` of a scene object (a button's lock icon), or nullptr.
inline GameObject* childOf(const Ref<GameObject>& object, size_t index) {
    GameObject* o = object.get();
    return o && index < o->childCount() ? o->child(index) : nullptr;
}

// A button that names a scene missing from the build must not leave its screen stuck under a
// loading panel: this says so in the log, on behalf of `who`, so that the caller can stay.
inline bool sceneInBuild(Engine& engine, std::string_view scene, std::string_view who) {
    if (engine.sceneIndexOf(scene) >= 0) return true;
    engine.log().error(std::string(who) + ": no scene \"" + std::string(scene) + "\" in the build; staying on this screen");
    return false;
}

} // namespace sc
