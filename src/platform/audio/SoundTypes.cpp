/*
 * Binds text names to the members of the sound components, so the strings here must match those
 * used in the data that names them.
 */
#include "platform/audio/SoundTypes.h"

#include "platform/audio/SoundListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/TypeRegistry.h"

namespace sc {

void registerSoundTypes(TypeRegistry& types) {
    types.type<SoundSource>("SoundSource")
        .field("clip", &SoundSource::clip)
        .field("volume", &SoundSource::volume)
        .field("pitch", &SoundSource::pitch)
        .field("loop", &SoundSource::loop)
        .field("playOnAwake", &SoundSource::playOnAwake)
        .field("mute", &SoundSource::mute)
        .field("ignoreListenerVolume", &SoundSource::ignoreListenerVolume)
        .op("Play", &SoundSource::play)
        .op("Pause", &SoundSource::pause)
        .op("UnPause", &SoundSource::unPause)
        .op("Stop", &SoundSource::stop);

    // A property and not a field, because the value lives in the SoundSystem; writing it goes
    // through setVolume and is clamped.
    types.type<SoundListener>("SoundListener").property("volume", &SoundListener::volume, &SoundListener::setVolume);
}

} // namespace sc
