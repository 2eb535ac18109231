/*
 * Turns each device call into one Event appended to events_, in call order, and produces no audio.
 * Fields an action does not use stay zero, empty or false, so read the action first: a Volume
 * event's pitch of 0 does not mean the pitch was set to 0.
 */
#include "platform/audio/RecordingSoundDevice.h"

namespace sc {

void RecordingSoundDevice::start(int voice, const SoundClip& clip, float volume, float pitch, bool loop) {
    events_.push_back({Action::Start, voice, clip.name, volume, pitch, loop});
}
void RecordingSoundDevice::stop(int voice) { events_.push_back({Action::Stop, voice, {}, 0, 0, false}); }
void RecordingSoundDevice::pause(int voice) { events_.push_back({Action::Pause, voice, {}, 0, 0, false}); }
void RecordingSoundDevice::resume(int voice) { events_.push_back({Action::Resume, voice, {}, 0, 0, false}); }
void RecordingSoundDevice::setVolume(int voice, float volume) {
    events_.push_back({Action::Volume, voice, {}, volume, 0, false});
}
void RecordingSoundDevice::setPitch(int voice, float pitch) { events_.push_back({Action::Pitch, voice, {}, 0, pitch, false}); }
void RecordingSoundDevice::setLoop(int voice, bool loop) { events_.push_back({Action::Loop, voice, {}, 0, 0, loop}); }

} // namespace sc
