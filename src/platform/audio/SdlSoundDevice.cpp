/*
 * Opens SDL_mixer's output and fills it from mixer_, which the audio thread reads through hook()
 * while the game's thread changes it, both under mutex_. start() plays a clip at once when its
 * samples are in cache_. A clip still named in ahead_ parks the voice in waiting_ until
 * makeAhead(), on the maker thread, stores the samples and starts it; any other clip is made on
 * the spot. Samples are generated with neither lock held, so the audio callback does not wait for
 * a recipe to finish.
 */
#include "platform/audio/SdlSoundDevice.h"

#include <algorithm>

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"
#include "platform/audio/ProceduralSounds.h"
#include "platform/core/Resources.h"

namespace sc {

namespace {

// ALSA prints its own diagnostics (a machine without a sound card gets eight lines of them) straight
// to the terminal; SDL's error, which the game logs, already says what failed. ALSA is loaded
// by SDL at run time, so it is reached the same way, and a system without it is left alone.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void keepAlsaQuiet() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL); // never closed: the handler must stay
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&quietAlsa);
}

} // namespace

std::unique_ptr<SdlSoundDevice> SdlSoundDevice::open(Log& log, std::string* why) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlSoundDevice> {
        if (why) *why = what;
        return nullptr;
    };
    // Comes before SDL's audio start-up, since that is when ALSA is probed and would print.
    keepAlsaQuiet();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio: ") + SDL_GetError());
    // Floats, stereo; SDL converts to whatever the hardware takes.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
        // The error text is copied before the subsystem is shut down, because SDL's error buffer
        // may be overwritten by later calls.
        std::string what = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(what);
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    std::unique_ptr<SdlSoundDevice> d(new SdlSoundDevice(log, rate, channels));
    // SDL keeps this raw pointer, so the device must stay at one address until the destructor
    // unhooks it.
    Mix_HookMusic(&SdlSoundDevice::hook, d.get());
    return d;
}

// mixer_ is built from rate_, not from the parameter, so that it gets the fallback too; this
// relies on rate_ being declared before mixer_.
SdlSoundDevice::SdlSoundDevice(Log& log, int rate, int channels)
    : log_(log), rate_(rate > 0 ? rate : kSampleRate), channels_(channels > 0 ? channels : 2), mixer_(rate_) {}

SdlSoundDevice::~SdlSoundDevice() {
    // The maker checks this flag between clips, so the join below waits for at most the clip in
    // progress.
    stopMaking_ = true;
    joinMaker();
    logProblems();
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundDevice::hook(void* self, unsigned char* stream, int bytes) {
    auto* d = static_cast<SdlSoundDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // Bytes to frames: 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / d->channels_;
    std::lock_guard lock(d->mutex_);
    if (d->channels_ == 2) {
        d->mixer_.mix(out, frames);
        return;
    }
    // The mixer writes only stereo, so other layouts go through scratch_: even channels take its
    // left sample and odd ones its right, and a mono output takes the left alone.
    d->scratch_.resize(static_cast<size_t>(frames) * 2);
    d->mixer_.mix(d->scratch_.data(), frames);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < d->channels_; ++c) out[f * d->channels_ + c] = d->scratch_[static_cast<size_t>(f) * 2 + (c % 2)];
}

// The cache key is the clip's name alone, so two clips that share a name share the samples of
// whichever was stored first.
SoftwareMixer::Samples SdlSoundDevice::made(const SoundClip& clip) {
    {
        std::lock_guard lock(cacheMutex_);
        if (auto it = cache_.find(clip.name); it != cache_.end()) return it->second;
    }
    // Made outside the lock: the other thread may make the same clip meanwhile, and the first
    // one in is kept, so that every voice of a clip plays the same samples.
    std::string problem;
    auto s = std::make_shared<const std::vector<float>>(ProceduralSounds::makeClip(clip, rate_, &problem));
    return store(clip.name, std::move(s), problem);
}

SoftwareMixer::Samples SdlSoundDevice::store(const std::string& name, SoftwareMixer::Samples samples, const std::string& problem) {
    std::lock_guard lock(cacheMutex_);
    // Leaving ahead_ and entering cache_ happen under one lock, so start() cannot find the name in
    // neither and make the clip a second time.
    ahead_.erase(name);
    auto [it, added] = cache_.emplace(name, std::move(samples));
    if (added && !problem.empty()) problems_.push_back(problem + "; playing a quiet beep instead");
    return it->second;
}

void SdlSoundDevice::makeAhead(std::vector<ClipRef> clips) {
    std::map<std::string, const SoundClip*> byName;
    for (const ClipRef& c : clips) byName.emplace(c->name, c.get());
    size_t next = 0;
    while (!stopMaking_) {
        const SoundClip* clip = nullptr;
        {
            std::lock_guard lock(cacheMutex_);
            // Wanted clips go first, the latest request before older ones. The ahead_ check skips
            // names already made, such as one that two voices asked for. The loop's step also runs
            // after a hit, which removes the chosen name.
            for (; !clip && !wanted_.empty(); wanted_.pop_back())
                if (ahead_.count(wanted_.back())) clip = byName[wanted_.back()];
            for (; !clip && next < clips.size(); ++next)
                if (ahead_.count(clips[next]->name)) clip = clips[next].get();
            // Nothing is left in ahead_ here, and start() only parks a voice whose clip is in
            // ahead_, so no voice is left waiting when the thread ends.
            if (!clip) return;
        }
        std::string problem;
        auto s = std::make_shared<const std::vector<float>>(ProceduralSounds::makeClip(*clip, rate_, &problem));
        // Stored under the mixer's lock, so that a voice started meanwhile either finds the
        // samples or is among the waiting ones started here.
        std::lock_guard lock(mutex_);
        s = store(clip->name, std::move(s), problem);
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->second.clip != clip->name) {
                ++it;
                continue;
            }
            const Waiting& w = it->second;
            mixer_.start(it->first, s, rate_, w.volume, w.pitch, w.loop);
            // Starting a voice clears its pause, so a pause received while it waited is applied
            // again afterwards.
            if (w.paused) mixer_.pause(it->first);
            it = waiting_.erase(it);
        }
    }
}

void SdlSoundDevice::logProblems() {
    std::vector<std::string> said;
    {
        std::lock_guard lock(cacheMutex_);
        // Swapped out so that the log is written without holding the lock the maker needs.
        said.swap(problems_);
    }
    for (const std::string& p : said) log_.error(p);
}

void SdlSoundDevice::prepare(const Resources& resources) {
    // The previous maker must be joined first: assigning to a std::thread that is still joinable
    // terminates the program.
    joinMaker();
    std::vector<ClipRef> clips;
    {
        std::lock_guard lock(cacheMutex_);
        // ahead_ is filled before the thread exists, so a start() right after prepare() already
        // finds its clip announced and waits for it.
        for (auto& [name, clip] : resources.clips())
            if (clip && !cache_.count(name) && ahead_.insert(name).second) clips.push_back(clip);
    }
    stopMaking_ = false;
    maker_ = std::thread([this, clips = std::move(clips)] { makeAhead(clips); });
}

// Must not be called with mutex_ or cacheMutex_ held, since the maker needs both to finish its
// clip and the join would never return.
void SdlSoundDevice::joinMaker() {
    if (maker_.joinable()) maker_.join();
    // What it did not get to (it was stopped) is made by whoever plays it.
    std::lock_guard lock(cacheMutex_);
    ahead_.clear();
    wanted_.clear();
}

void SdlSoundDevice::finishPreparing() {
    joinMaker();
    logProblems();
}

void SdlSoundDevice::start(int voice, const SoundClip& clip, float volume, float pitch, bool loop) {
    logProblems();
    {
        // mutex_ is held from the cache lookup until the voice is in waiting_. Otherwise the maker
        // could store the clip and scan waiting_ in between, and the voice would never be started.
        std::lock_guard lock(mutex_);
        SoftwareMixer::Samples s;
        bool ahead = false;
        {
            std::lock_guard cacheLock(cacheMutex_);
            if (auto it = cache_.find(clip.name); it != cache_.end()) s = it->second;
            else if ((ahead = ahead_.count(clip.name) > 0)) wanted_.push_back(clip.name);
        }
        // A restart replaces the voice's earlier request; without this, the old clip would start
        // over the new one once it was made.
        waiting_.erase(voice);
        if (s) {
            mixer_.start(voice, std::move(s), rate_, volume, pitch, loop);
            return;
        }
        if (ahead) {
            mixer_.stop(voice); // what it played before is not heard while it waits
            waiting_[voice] = Waiting{clip.name, volume, pitch, loop, false};
            return;
        }
    }
    // Neither cached nor announced: the caller makes it here, after mutex_ is released, and the
    // voice's previous sound goes on until the start below replaces it.
    SoftwareMixer::Samples s = made(clip);
    logProblems();
    std::lock_guard lock(mutex_);
    mixer_.start(voice, std::move(s), rate_, volume, pitch, loop);
}

void SdlSoundDevice::stop(int voice) {
    std::lock_guard lock(mutex_);
    waiting_.erase(voice);
    mixer_.stop(voice);
}

void SdlSoundDevice::pause(int voice) {
    std::lock_guard lock(mutex_);
    // A voice is either in waiting_ or in mixer_, never in both. This and the setters below
    // therefore address both, and the one that does not hold the voice ignores the call.
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.paused = true;
    mixer_.pause(voice);
}

void SdlSoundDevice::resume(int voice) {
    std::lock_guard lock(mutex_);
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.paused = false;
    mixer_.resume(voice);
}

void SdlSoundDevice::setVolume(int voice, float volume) {
    std::lock_guard lock(mutex_);
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.volume = volume;
    mixer_.setVolume(voice, volume);
}

void SdlSoundDevice::setPitch(int voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.pitch = pitch;
    mixer_.setPitch(voice, pitch);
}

void SdlSoundDevice::setLoop(int voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.loop = loop;
    mixer_.setLoop(voice, loop);
}

bool SdlSoundDevice::playing(int voice) const {
    std::lock_guard lock(mutex_);
    return mixer_.playing(voice);
}

} // namespace sc
