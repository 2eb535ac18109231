/*
 * Keeps the list of voices, times them itself and tells the device what to render, without asking
 * the device anything back. A source's request adds, pauses or removes voices at once; beginFrame
 * then advances and ends them, and endFrame sends on changed settings. Each voice remembers the
 * values last sent, so the device hears only of differences.
 */
#include "platform/audio/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/RecordingSoundDevice.h"
#include "platform/audio/SoundSource.h"

namespace sc {

SoundSystem::SoundSystem() : device_(std::make_unique<RecordingSoundDevice>()) {}

SoundSystem::SoundSystem(std::unique_ptr<SoundDevice> device) : device_(std::move(device)) {
    // A null device is replaced by a recorder here and in setDevice, so the other methods use
    // device_ without a check.
    if (!device_) device_ = std::make_unique<RecordingSoundDevice>();
}

SoundSystem::~SoundSystem() = default;

void SoundSystem::setDevice(std::unique_ptr<SoundDevice> device) {
    if (!device) device = std::make_unique<RecordingSoundDevice>();
    for (Voice& v : voices_) device_->stop(v.id);
    device_ = std::move(device);
    for (Voice& v : voices_) {
        v.position = 0;
        // Sends the remembered values again rather than fresh ones, so they still match what the
        // device has; endFrame passes on later changes.
        device_->start(v.id, *v.clip, v.sentVolume, v.sentPitch, v.sentLoop);
        if (v.paused) device_->pause(v.id);
    }
}

float SoundSystem::volumeOf(const Voice& v) const {
    const SoundSource* s = v.source.get();
    if (!s || s->mute) return 0;
    auto unit = [](float x) { return std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f; };
    const float listener = s->ignoreListenerVolume ? 1.0f : unit(listenerVolume);
    // The scale has no upper limit, so the result can exceed 1: volume 1, scale 2 and listener
    // 0.75 give 1.5. A non-finite volume counts as 0.
    return unit(s->volume) * std::max(0.0f, v.scale) * listener;
}

bool SoundSystem::loops(const Voice& v) const {
    const SoundSource* s = v.source.get();
    return !v.oneShot && s && s->loop;
}

void SoundSystem::start(SoundSource& source, const ClipRef& clip, float scale, bool oneShot) {
    Voice v;
    v.id = nextId_++;
    v.owner = &source;
    v.source.reset(&source);
    v.clip = clip;
    v.scale = std::isfinite(scale) ? scale : 0.0f;
    v.oneShot = oneShot;
    // volumeOf and loops read the source, scale and oneShot from the voice, so those must be set
    // before this point.
    v.sentVolume = volumeOf(v);
    v.sentPitch = source.pitch;
    v.sentLoop = loops(v);
    device_->start(v.id, *clip, v.sentVolume, v.sentPitch, v.sentLoop);
    started_.push_back(clip->name);
    voices_.push_back(std::move(v));
}

template <class Pred>
void SoundSystem::stopWhere(Pred pred) {
    // The partition keeps the remaining voices in their order and leaves the removed ones intact
    // at the end, where their ids are still needed to stop them on the device.
    auto keep = std::stable_partition(voices_.begin(), voices_.end(), [&](const Voice& v) { return !pred(v); });
    for (auto it = keep; it != voices_.end(); ++it) device_->stop(it->id);
    voices_.erase(keep, voices_.end());
}

void SoundSystem::play(SoundSource& source) {
    // Only the main voice is replaced; the new one gets a fresh id.
    stopWhere([&](const Voice& v) { return v.owner == &source && !v.oneShot; });
    if (source.clip) start(source, source.clip, 1, false);
}

void SoundSystem::playOneShot(SoundSource& source, const ClipRef& clip, float volumeScale) {
    if (clip) start(source, clip, volumeScale, true);
}

void SoundSystem::pause(const SoundSource& source) {
    for (Voice& v : voices_)
        if (v.owner == &source && !v.paused) {
            v.paused = true;
            device_->pause(v.id);
        }
}

void SoundSystem::unPause(const SoundSource& source) {
    for (Voice& v : voices_)
        if (v.owner == &source && v.paused) {
            v.paused = false;
            device_->resume(v.id);
        }
}

void SoundSystem::stop(const SoundSource& source) {
    stopWhere([&](const Voice& v) { return v.owner == &source; });
}

bool SoundSystem::isPlaying(const SoundSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == &source && !v.paused; });
}

void SoundSystem::beginFrame(Engine& engine) {
    const double dt = engine.time().unscaledDeltaTime;
    for (Voice& v : voices_) {
        if (!v.source || v.paused) continue;
        const float pitch = v.source->pitch;
        // A negative pitch uses up the clip as fast as a positive one, and a non-finite pitch
        // holds the position still.
        v.position += dt * (std::isfinite(pitch) ? std::fabs(pitch) : 0.0);
        if (v.position < v.clip->length) continue;
        // The loop flag is read at the moment the clip runs out, so clearing it lets the current
        // pass finish. A looping 2 second clip at position 4.5 goes on from 0.5.
        if (loops(v))
            v.position = v.clip->length > 0 ? std::fmod(v.position, double(v.clip->length)) : 0.0;
        else
            v.ended = true;
    }
    stopWhere([](const Voice& v) { return v.ended || !v.source; });
}

void SoundSystem::sync(Voice& v) {
    const float vol = volumeOf(v);
    if (vol != v.sentVolume) device_->setVolume(v.id, v.sentVolume = vol);
    const float pitch = v.source->pitch;
    if (pitch != v.sentPitch) device_->setPitch(v.id, v.sentPitch = pitch);
    const bool loop = loops(v);
    if (loop != v.sentLoop) device_->setLoop(v.id, v.sentLoop = loop);
}

void SoundSystem::endFrame(Engine&) {
    // Must come before the sync loop, which reads the pitch through v.source and needs it to be
    // there.
    stopWhere([](const Voice& v) { return !v.source; });
    for (Voice& v : voices_) sync(v);
}

} // namespace sc
