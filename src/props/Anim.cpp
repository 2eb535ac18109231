/*
 * Passes play() on to the object's Animation component, and logs an error with the object's path
 * when there is none.
 */
#include "props/Anim.h"

#include "platform/core/Animation.h"
#include "platform/core/Engine.h"

namespace sc {

void Anim::play() {
    if (auto* a = object().get<Animation>())
        a->play();
    else
        engine().log().error(object().path() + ": play() needs an Animation on the object");
}

} // namespace sc
