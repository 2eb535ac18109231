/*
 * Turns a pointer press into a ray from the main camera and plays the clip through this object's
 * own sound source when the ray meets the horn.
 */
#include "vehicle/Horn.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace sc {

void Horn::onUpdate() {
    // Only a press can sound it, so the ray is cast only then.
    if (!Input::of(engine()).pointerDown()) return;
    const GameObject* target = horn.get();
    GameObject* camObject = engine().findWithTag("MainCamera");
    const Camera* cam = camObject ? camObject->get<Camera>() : nullptr;
    if (!target || !cam) return;
    const Camera::Ray ray = cam->screenPointToRay(engine(), Input::of(engine()).pointer());
    const auto hit = raycast(engine(), ray.origin, ray.direction);
    // Names are compared, not objects, so another object with the horn's name sounds it too.
    if (!hit || !hit->object || hit->object->name != target->name) return;
    if (auto* s = object().get<SoundSource>(); s && Pahn && s->live()) s->playOneShot(Pahn);
}

} // namespace sc
