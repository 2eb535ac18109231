/*
 * Keeps the engine's render lists current, tolerating their absence when a light is disabled.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderLists.h"

namespace sc {

void Light::onEnable() { RenderLists::of(engine()).add(*this); }

void Light::onDisable() {
    if (RenderLists* lists = engine().service<RenderLists>()) lists->remove(*this);
}

} // namespace sc
