/*
 * Turns a contact into a one-shot sound; a missing source is logged as an error, while an empty
 * clip is passed over silently.
 */
#include "level/FinishLine.h"

#include "level/ByName.h"
#include "platform/core/Engine.h"
#include "platform/audio/SoundSource.h"

namespace sc {

void FinishLine::onCollisionEnter(const Collision&) {
    auto* source = object().get<SoundSource>();
    if (!source) {
        engine().log().error(logPrefix(*this) + "no sound source to play the finish-line sound on");
        return;
    }
    if (clip) source->playOneShot(clip);
}

} // namespace sc
