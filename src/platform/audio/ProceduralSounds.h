#pragma once
#include <string>
#include <vector>

#include "platform/core/Resources.h"

namespace sc {

// The game's sounds, made in code from small recipes so that it sounds finished without outside
// recordings. A recipe is the JSON object of a SoundClip, either from sounds.json or one of the
// built-ins below.
//
// Sound recipes: {"kind": K, "volume": 0..1, ...} with K one of
//   engine {frequency, pitch} (a seamless loop; its pitch follows the source's pitch) | click
//   | beep {frequency} | horn | crash | explosion | levelComplete | levelFailed | music
//   | tone {frequency, wave: sine|square|saw|triangle|noise, attack, release}
// A clip's samples last exactly its `length`. A recipe without a kind takes the clip's name
// as its kind when that is a known one.
class ProceduralSounds {
public:
    // The built-in names, made when the game's own files do not define them.
    static const std::vector<std::string>& builtinClips();

    // Adds every built-in clip that `resources` does not have yet.
    static void addBuiltins(Resources& resources);

    // The clip's samples, mono, -1..1, `round(length × sampleRate)` of them (at least one). A
    // recipe that cannot be used gives a quiet beep and sets `problem`.
    static std::vector<float> makeClip(const SoundClip& clip, int sampleRate, std::string* problem = nullptr);
};

} // namespace sc
