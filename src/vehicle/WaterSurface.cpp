/*
 * Turns the water's collider into a trigger and takes the surface height from it, or from the
 * object's position when it has none.
 */
#include "vehicle/WaterSurface.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace sc {

void WaterSurface::onStart() {
    if (auto* c = object().get<Collider>()) c->isTrigger = true;
    else engine().log().error("WaterSurface on " + object().path() + ": the water has no collider; boats will not float on it");
}

float WaterSurface::level() const {
    const auto* c = object().get<Collider>();
    return c ? c->bounds().max.y : object().position().y;
}

} // namespace sc
