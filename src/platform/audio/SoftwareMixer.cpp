/*
 * Keeps a map of voices, each with a fractional position in its clip, and mix() adds them into one
 * stereo buffer by linear interpolation, the same sample left and right. The setters take effect
 * from the next mix() and ignore unknown voices. A voice leaves the map by stop() or by running
 * out, so a paused one is still counted.
 */
#include "platform/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace sc {

namespace {

// std::clamp lets a NaN through, and a NaN pitch would spoil the position used as an index.
float finiteOr(float v, float def) { return std::isfinite(v) ? v : def; }

} // namespace

SoftwareMixer::SoftwareMixer(int outputRate) : rate_(std::max(1, outputRate)) {}

void SoftwareMixer::start(int voice, Samples samples, int clipRate, float volume, float pitch, bool loop) {
    // Refusing empty clips keeps the length in mix() above zero, which its fmod and indexing need.
    if (!samples || samples->empty()) return;
    Voice v;
    v.samples = std::move(samples);
    // A 22050 Hz clip on a 44100 Hz output advances 0.5 samples per frame, or 1 at pitch 2.
    v.step = double(std::max(1, clipRate)) / rate_;
    v.volume = std::clamp(finiteOr(volume, 0), 0.0f, 1.0f);
    v.pitch = finiteOr(pitch, 1);
    v.loop = loop;
    voices_[voice] = std::move(v);
}

void SoftwareMixer::stop(int voice) { voices_.erase(voice); }

void SoftwareMixer::pause(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void SoftwareMixer::resume(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void SoftwareMixer::setVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(finiteOr(volume, 0), 0.0f, 1.0f);
}

void SoftwareMixer::setPitch(int voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = finiteOr(pitch, 1);
}

void SoftwareMixer::setLoop(int voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

bool SoftwareMixer::playing(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.paused;
}

void SoftwareMixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * std::max(0, frames), 0.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        const std::vector<float>& s = *v.samples;
        const double n = double(s.size());
        // A negative pitch plays at its size, as sound sources do; silence at 0.
        const double step = v.step * std::min(8.0, double(std::fabs(v.pitch)));
        bool ended = false;
        for (int f = 0; f < frames && !ended; ++f) {
            if (v.position >= n) {
                // The overshoot is kept so that loops do not drift: with 100 samples, position
                // 100.5 becomes 0.5.
                if (v.loop) v.position = std::fmod(v.position, n);
                else {
                    ended = true;
                    break;
                }
            }
            const auto i = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - double(i));
            const float a = s[i];
            // Past the last sample a loop blends into its first one and a one-shot into silence,
            // which avoids a click at the seam.
            const float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float sample = (a + (b - a) * frac) * v.volume;
            out[2 * f] += sample;
            out[2 * f + 1] += sample;
            v.position += step;
        }
        // Catches a one-shot that ran out exactly on the buffer's last frame, so playing() turns
        // false now rather than a buffer later.
        if (!ended && !v.loop && v.position >= n) ended = true;
        it = ended ? voices_.erase(it) : std::next(it);
    }
    // Clamped only after all voices are added, so loud ones can still cancel each other in the
    // sum.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace sc
