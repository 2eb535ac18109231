/*
 * Binds text names to the fields and operations of the two animation players. The strings are what
 * files and scripts use, so changing one breaks the data that names it, while the C++ member can
 * be renamed freely.
 */
#include "platform/core/CoreTypes.h"

#include "platform/core/Animation.h"
#include "platform/core/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace sc {

void registerCoreTypes(TypeRegistry& types) {
    types.type<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("lengths", &Animation::lengths)
        .field("defaultLength", &Animation::defaultLength)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("loop", &Animation::loop)
        .field("ignoreTimeScale", &Animation::ignoreTimeScale)
        .field("lastPlayed", &Animation::lastPlayed)
        .op("Play", &Animation::play)
        .op("CrossFade", &Animation::crossFade)
        .op("Stop", &Animation::stop);

    // Triggers are reached through operations; the one field registered here is the current state.
    types.type<Animator>("Animator")
        .field("currentState", &Animator::currentState)
        .op("Play", &Animator::play)
        .op("SetTrigger", &Animator::setTrigger)
        .op("ResetTrigger", &Animator::resetTrigger);
}

} // namespace sc
