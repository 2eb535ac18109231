/*
 * Works out playback from a start time alone: play stores the clip's name and the clock, and
 * isPlaying compares the elapsed time with the clip's length. Nothing is updated per frame, so a
 * clip that has run out stays in current_ until stop or the next play.
 */
#include "platform/core/Animation.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace sc {

bool Animation::hasClip(const std::string& name) const {
    return !name.empty() && (name == clip || std::find(clips.begin(), clips.end(), name) != clips.end());
}

float Animation::length(const std::string& name) const {
    auto it = std::find(clips.begin(), clips.end(), name);
    const size_t i = static_cast<size_t>(it - clips.begin());
    // The default clip can be played without being listed in `clips`; it then lasts defaultLength.
    return it != clips.end() && i < lengths.size() ? lengths[i] : defaultLength;
}

double Animation::now() const {
    const Time& t = engine().time();
    return ignoreTimeScale ? t.unscaledTime : t.time;
}

void Animation::play(const std::string& name) {
    const std::string& which = name.empty() ? clip : name;
    if (!hasClip(which)) {
        engine().log().error("Animation on " + object().path() + ": no clip named \"" + which + "\"");
        return;
    }
    current_ = which;
    lastPlayed = which;
    startedAt_ = now();
}

void Animation::stop() { current_.clear(); }

bool Animation::isPlaying(const std::string& name) const {
    if (current_.empty() || !live() || (!name.empty() && name != current_)) return false;
    return loop || now() - startedAt_ < double(length(current_));
}

void Animation::onEnable() {
    if (playAutomatically && !clip.empty()) play();
}

} // namespace sc
