/*
 * Generates sound clips as single-channel samples from small JSON recipes. makeClip() sizes a
 * zeroed buffer, seeds a random generator from the clip's name, lets makeSound() pick a synthesis
 * function by the recipe's kind, and scales the result to the wanted peak. The synthesis functions
 * share that buffer and generator through Synth; some assign each sample, while the note, kick and
 * noise helpers add to what is there, so that sounds can overlap. A recipe error leaves a quiet
 * beep and a message instead of reaching the caller.
 */
#include "platform/audio/ProceduralSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

#include "platform/core/Recipe.h"

namespace sc {

using namespace recipe;

namespace {

using nlohmann::json;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2 * kPi;

struct Synth {
    std::vector<float> s;
    int rate;
    // The draws come in a fixed order, so adding or moving one changes the noise that follows it
    // in the clip.
    std::mt19937 rng;
    float seconds() const { return float(s.size()) / float(rate); }
    float noise() { return std::uniform_real_distribution<float>(-1, 1)(rng); }
};

// The step for a one-pole filter of the form low += a * (x - low). A cutoff of 2800 Hz at 44100
// samples a second gives about 0.33; a higher cutoff moves it towards 1, where the input passes
// unchanged.
float lowpassCoef(float cutoff, int rate) { return 1 - std::exp(-kTau * cutoff / float(rate)); }

// 0 → 1 over `attack`, held, then 1 → 0 over `release` up to `length`.
float envelope(float t, float length, float attack, float release) {
    if (t < 0 || t >= length) return 0;
    float e = 1;
    if (attack > 0 && t < attack) e = t / attack;
    // Where a long attack and a long release overlap, the lower of the two wins, so the level has
    // no jump. With length 0.3 and release 0.04, t = 0.28 gives 0.02 / 0.04 = 0.5. A release or
    // attack of 0 skips its ramp and the division.
    if (release > 0 && t > length - release) e = std::min(e, (length - t) / release);
    return e;
}

float wave(const std::string& shape, float phase, Synth& sy) {
    // Phase is counted in whole cycles, not radians; only the fraction matters.
    const float p = phase - std::floor(phase);
    if (shape == "square") return p < 0.5f ? 0.8f : -0.8f;
    if (shape == "saw") return 2 * p - 1;
    if (shape == "triangle") return 1 - 4 * std::fabs(p - 0.5f);
    if (shape == "noise") return sy.noise();
    // Any other word gives a sine, so makeSound() checks the name before it calls this.
    return std::sin(kTau * p);
}

// Odd harmonics up to `n`: a soft square without aliasing.
float softSquare(float phase, int n) {
    float v = 0;
    // With n = 5 this sums harmonics 1, 3 and 5, at strengths 1, 1/3 and 1/5. The caller has to
    // pick n so that the highest harmonic stays below half the sample rate.
    for (int h = 1; h <= n; h += 2) v += std::sin(kTau * phase * h) / float(h);
    return v * 0.9f;
}

float triangle(float phase) {
    const float p = phase - std::floor(phase);
    return 1 - 4 * std::fabs(p - 0.5f);
}

// Adds a note of `freq` Hz from `start` for `dur` seconds.
void addNote(Synth& sy, float start, float dur, float freq, float gain, int kind, float decay = 0) {
    // The range is cut to the buffer at both ends, so a note may run past the end of the clip.
    const int from = std::max(0, static_cast<int>(start * sy.rate));
    const int to = std::min(static_cast<int>(sy.s.size()), static_cast<int>((start + dur) * sy.rate));
    for (int i = from; i < to; ++i) {
        const float t = float(i) / sy.rate - start;
        // The release takes at most 30 percent of the note, so that short notes keep a body: 0.1
        // seconds gets 0.03 instead of 0.04.
        float e = envelope(t, dur, 0.005f, std::min(0.04f, dur * 0.3f));
        if (decay > 0) e *= std::exp(-t / decay);
        const float ph = freq * t;
        // Kind 0 is a triangle, 1 a soft square with harmonics up to the fifth, anything else a
        // sine.
        const float v = kind == 0 ? triangle(ph) : kind == 1 ? softSquare(ph, 5) : std::sin(kTau * ph);
        sy.s[static_cast<size_t>(i)] += v * e * gain;
    }
}

// `start` must not be negative, because the first index is used as it comes.
void addKick(Synth& sy, float start, float gain) {
    const int from = static_cast<int>(start * sy.rate);
    const int to = std::min(static_cast<int>(sy.s.size()), from + static_cast<int>(0.22f * sy.rate));
    float phase = 0;
    for (int i = from; i < to; ++i) {
        const float t = float(i - from) / sy.rate;
        const float f = 45 + 75 * std::exp(-t / 0.03f);
        // The pitch falls from 120 Hz towards 45, so the phase is summed sample by sample.
        // Multiplying the current frequency by t would bend the pitch wrongly.
        phase += f / sy.rate;
        sy.s[static_cast<size_t>(i)] += std::sin(kTau * phase) * std::exp(-t / 0.09f) * envelope(t, 0.22f, 0.002f, 0.03f) * gain;
    }
}

void addNoiseBurst(Synth& sy, float start, float dur, float decay, float gain, float highpass) {
    const int from = static_cast<int>(start * sy.rate);
    const int to = std::min(static_cast<int>(sy.s.size()), from + static_cast<int>(dur * sy.rate));
    float low = 0;
    const float a = lowpassCoef(highpass, sy.rate);
    for (int i = from; i < to; ++i) {
        const float t = float(i - from) / sy.rate;
        const float n = sy.noise();
        // `low` follows the slow part of the noise, and taking it away in the next line leaves
        // what lies above the cutoff.
        low += a * (n - low);
        sy.s[static_cast<size_t>(i)] += (n - low) * std::exp(-t / decay) * envelope(t, dur, 0.001f, 0.01f) * gain;
    }
}

void engineHum(Synth& sy, float baseFreq) {
    const float len = sy.seconds();
    // Whole numbers of cycles in the clip, so that it loops without a seam.
    const float cycles = std::max(1.0f, std::round(baseFreq * len));
    // The pitch moves slightly to fit: 45 Hz in a clip of 0.5 seconds is 22.5 cycles, rounded to
    // 23, which plays at 46 Hz. At least one cycle is kept.
    const float f = cycles / len;
    const std::array<float, 6> amp = {1.0f, 0.65f, 0.45f, 0.3f, 0.18f, 0.1f};
    std::array<float, 6> phase{};
    for (float& p : phase) p = std::uniform_real_distribution<float>(0, 1)(sy.rng);
    // A rasp of many partials at whole multiples of 1 / length: noise-like, yet seamless.
    struct Partial {
        float freq, phase, amp;
    };
    std::vector<Partial> rasp;
    for (int k = 0; k < 48; ++k) {
        const float fr = std::round(std::uniform_real_distribution<float>(180, 900)(sy.rng) * len) / len;
        rasp.push_back({fr, std::uniform_real_distribution<float>(0, 1)(sy.rng), 0.02f});
    }
    // About 6 Hz, also rounded to whole cycles so that the wobble meets itself at the loop point.
    const float wobble = std::max(1.0f, std::round(6 * len)) / len;
    // Each partial turns by a fixed angle a sample: one rotation (in double, so that it keeps its
    // length over the clip) instead of a sine per partial and sample, which made the hums the
    // slowest part of start-up.
    struct Turning {
        // (x, y) is a point on the unit circle whose y is the sine wanted; cs and sn are the
        // cosine and sine of the angle turned in one sample.
        double x, y, cs, sn;
        void step() {
            // Both new coordinates need the old x, so it is replaced last.
            const double nx = x * cs - y * sn;
            y = y * cs + x * sn;
            x = nx;
        }
    };
    auto turning = [&](double freq, double startPhase) {
        const double a0 = 2 * std::numbers::pi * startPhase, da = 2 * std::numbers::pi * freq / sy.rate;
        return Turning{std::cos(a0), std::sin(a0), std::cos(da), std::sin(da)};
    };
    std::array<Turning, 6> hum{};
    for (size_t h = 0; h < hum.size(); ++h) hum[h] = turning(double(f) * double(h + 1), phase[h]);
    std::vector<Turning> rasping;
    for (const Partial& p : rasp) rasping.push_back(turning(p.freq, p.phase));
    Turning wob = turning(wobble, 0);
    for (size_t i = 0; i < sy.s.size(); ++i) {
        double v = 0;
        for (size_t h = 0; h < hum.size(); ++h) {
            v += amp[h] * hum[h].y;
            hum[h].step();
        }
        double r = 0;
        for (size_t k = 0; k < rasping.size(); ++k) {
            r += rasp[k].amp * rasping[k].y;
            rasping[k].step();
        }
        // The wobble moves the harmonics between 0.7 and 1.0 of their level, while the rasp is
        // added at a steady level.
        sy.s[i] = float(v * (0.85 + 0.15 * wob.y) + r);
        wob.step();
    }
}

void clickSound(Synth& sy) {
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        // There is no fade at the end: in the built-in 0.06 seconds the slower of the two decays
        // has five time constants, which takes it below one percent.
        sy.s[i] = sy.noise() * std::exp(-t / 0.004f) * 0.5f + std::sin(kTau * 2400 * t) * std::exp(-t / 0.012f) * 0.7f;
    }
}

void beepSound(Synth& sy, float freq) {
    const float len = sy.seconds();
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        sy.s[i] = (std::sin(kTau * freq * t) + 0.2f * std::sin(kTau * 2 * freq * t)) * envelope(t, len, 0.005f, 0.03f);
    }
}

void hornSound(Synth& sy) {
    const float len = sy.seconds();
    float low = 0;
    const float a = lowpassCoef(2800, sy.rate);
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        // Two notes at once, each with harmonics up to the ninth, about 4194 Hz for the upper one.
        // The filter then softens the top.
        const float v = softSquare(370 * t, 9) + softSquare(466 * t, 9);
        low += a * (v - low);
        sy.s[i] = low * envelope(t, len, 0.015f, 0.06f);
    }
}

void crashSound(Synth& sy) {
    float low = 0;
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        // The cutoff slides from 6000 Hz down towards 500, so the crash starts bright and turns
        // dull. The filter step is therefore worked out anew for each sample.
        const float cutoff = 500 + 5500 * std::exp(-t / 0.12f);
        low += lowpassCoef(cutoff, sy.rate) * (sy.noise() - low);
        float v = low * std::exp(-t / 0.18f) * 1.6f;
        v += std::sin(kTau * 55 * t) * std::exp(-t / 0.08f) * 0.9f;
        // These frequencies are not multiples of one another, so they ring like metal instead of
        // sounding as one note.
        for (float f : {523.0f, 1187.0f, 1931.0f, 2797.0f}) v += std::sin(kTau * f * t) * std::exp(-t / 0.3f) * 0.12f;
        // By this time the first noise has fallen from 1.6 to about 0.82, so adding 0.8 roughly
        // doubles it.
        if (t > 0.12f) v += low * std::exp(-(t - 0.12f) / 0.1f) * 0.8f; // the second crunch
        sy.s[i] = v * envelope(t, sy.seconds(), 0.001f, 0.05f);
    }
}

void explosionSound(Synth& sy) {
    float low = 0, phase = 0;
    for (size_t i = 0; i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate;
        const float cutoff = 150 + 1850 * std::exp(-t / 0.25f);
        low += lowpassCoef(cutoff, sy.rate) * (sy.noise() - low);
        // Summed for the same reason as in addKick(): the rumble slides from 90 Hz towards 30.
        phase += (30 + 60 * std::exp(-t / 0.2f)) / sy.rate;
        const float v = low * 2.2f * std::exp(-t / 0.45f) + std::sin(kTau * phase) * std::exp(-t / 0.35f);
        sy.s[i] = v * envelope(t, sy.seconds(), 0.004f, 0.2f);
    }
}

void levelCompleteSound(Synth& sy) {
    const std::array<float, 4> notes = {523.25f, 659.25f, 783.99f, 1046.5f};
    // The notes start 0.12 seconds apart but last 0.3, so they overlap, and the last still sounds
    // when the chord enters at 0.55.
    for (size_t n = 0; n < notes.size(); ++n) addNote(sy, 0.12f * float(n), 0.3f, notes[n], 0.5f, 0, 0.2f);
    // In a clip shorter than 0.55 seconds the chord would start past the end of the buffer, and
    // addNote() then adds nothing.
    const float chordStart = 0.55f, chordLen = sy.seconds() - chordStart;
    for (float f : notes) addNote(sy, chordStart, chordLen, f, 0.3f, 0, 0.5f);
    addNote(sy, chordStart, chordLen, 261.63f, 0.3f, 2, 0.6f);
}

void levelFailedSound(Synth& sy) {
    const std::array<float, 4> notes = {392.0f, 369.99f, 349.23f, 329.63f};
    for (size_t n = 0; n < 3; ++n) addNote(sy, 0.35f * float(n), 0.33f, notes[n], 0.5f, 1);
    // 1.05 is three steps of 0.35, so the held note takes the fourth place in the row and lasts to
    // the end of the clip.
    const float start = 1.05f, len = sy.seconds() - start;
    const int from = static_cast<int>(start * sy.rate);
    float phase = 0;
    for (size_t i = static_cast<size_t>(std::max(0, from)); i < sy.s.size(); ++i) {
        const float t = float(i) / sy.rate - start;
        // A vibrato of 1.2 percent, about 4 Hz either way, five times a second.
        phase += notes[3] * (1 + 0.012f * std::sin(kTau * 5 * t)) / sy.rate;
        sy.s[i] += softSquare(phase, 5) * 0.5f * envelope(t, len, 0.005f, 0.25f);
    }
}

// The tempo follows the clip's length, since a beat is a sixteenth of it: 8 seconds gives half a
// second, and any other length plays faster or slower.
void musicLoop(Synth& sy) {
    // 120 beats a minute, four bars of A minor, F, C, G; everything ends inside the loop.
    const float beat = sy.seconds() / 16;
    const std::array<float, 4> roots = {110.0f, 87.31f, 130.81f, 98.0f};
    const std::array<std::array<float, 3>, 4> chords = {{{440.0f, 523.25f, 659.25f},
                                                         {349.23f, 440.0f, 523.25f},
                                                         {392.0f, 523.25f, 659.25f},
                                                         {392.0f, 493.88f, 587.33f}}};
    // Indexes into the three notes of the bar's chord. The pattern has eight steps and is played
    // twice in each bar.
    const std::array<int, 8> arp = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = bar * 4 * beat;
        for (int e = 0; e < 8; ++e) // bass in eighths, root and octave
            addNote(sy, b0 + e * beat / 2, beat / 2, roots[static_cast<size_t>(bar)] * (e % 2 ? 2.0f : 1.0f), 0.55f, 0, 0.35f);
        for (int s = 0; s < 16; ++s) // arpeggio in sixteenths
            addNote(sy, b0 + s * beat / 4, beat / 4, chords[static_cast<size_t>(bar)][static_cast<size_t>(arp[static_cast<size_t>(s % 8)])],
                    0.16f, 1, 0.08f);
        for (int q = 0; q < 4; ++q) {
            // The kick falls on the first and third beats; the second and fourth get a noise burst
            // with a short 190 Hz tone. A shorter, higher burst follows half a beat after each.
            if (q % 2 == 0) addKick(sy, b0 + q * beat, 0.9f);
            else {
                addNoiseBurst(sy, b0 + q * beat, 0.18f, 0.06f, 0.35f, 900);
                addNote(sy, b0 + q * beat, 0.12f, 190, 0.25f, 2, 0.04f);
            }
            addNoiseBurst(sy, b0 + q * beat + beat / 2, 0.05f, 0.012f, 0.2f, 6000);
        }
    }
}

// The kinds a recipe may name. A new one needs both an entry here and a branch in makeSound().
// "tone" is not among the built-in clips, so it is missing from builtinClips().
const std::vector<std::string>& clipKinds() {
    static const std::vector<std::string> k = {"engine", "click", "beep", "horn", "crash", "explosion",
                                               "levelComplete", "levelFailed", "music", "tone"};
    return k;
}

void makeSound(Synth& sy, const std::string& kind, const json& r) {
    // The two numbers multiply, so 46 Hz with a pitch of 1.5 asks for 69 Hz, which engineHum()
    // then fits to the clip's length.
    if (kind == "engine") engineHum(sy, numParam(r, "frequency", 46, 5, 2000) * numParam(r, "pitch", 1, 0.05f, 20));
    else if (kind == "click") clickSound(sy);
    else if (kind == "beep") beepSound(sy, numParam(r, "frequency", 880, 20, 20000));
    else if (kind == "horn") hornSound(sy);
    else if (kind == "crash") crashSound(sy);
    else if (kind == "explosion") explosionSound(sy);
    else if (kind == "levelComplete") levelCompleteSound(sy);
    else if (kind == "levelFailed") levelFailedSound(sy);
    else if (kind == "music") musicLoop(sy);
    else if (kind == "tone") {
        const float f = numParam(r, "frequency", 440, 1, 20000);
        const std::string shape = strParam(r, "wave", "sine");
        if (shape != "sine" && shape != "square" && shape != "saw" && shape != "triangle" && shape != "noise")
            throw RecipeError("\"wave\": expected sine, square, saw, triangle or noise, found \"" + shape + "\"");
        const float attack = numParam(r, "attack", 0.005f, 0, 60), release = numParam(r, "release", 0.05f, 0, 60);
        for (size_t i = 0; i < sy.s.size(); ++i) {
            const float t = float(i) / sy.rate;
            sy.s[i] = wave(shape, f * t, sy) * envelope(t, sy.seconds(), attack, release);
        }
    } else {
        throw RecipeError("\"kind\": expected one of " + joined(clipKinds()) + ", found \"" + kind + "\"");
    }
}

void normalise(std::vector<float>& s, float peakWanted) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // A clip that is almost silent is left as it is, because dividing by its peak would blow it up
    // or divide by zero.
    if (peak <= 1e-6f) return;
    const float g = peakWanted / peak;
    for (float& v : s) v *= g;
}

} // namespace

const std::vector<std::string>& ProceduralSounds::builtinClips() {
    static const std::vector<std::string> names = {"engine", "click", "beep", "horn", "crash", "explosion",
                                                   "levelComplete", "levelFailed", "music"};
    return names;
}

void ProceduralSounds::addBuiltins(Resources& res) {
    auto clip = [&](const std::string& name, float length, json recipe) {
        // A clip already present under the name is kept, so a game can supply its own version of a
        // built-in sound.
        if (!res.clip(name)) res.addClip({name, length, std::move(recipe)});
    };
    clip("engine", 1.0f, {{"kind", "engine"}, {"volume", 0.55}});
    clip("click", 0.06f, {{"kind", "click"}});
    clip("beep", 0.2f, {{"kind", "beep"}});
    clip("horn", 0.6f, {{"kind", "horn"}});
    clip("crash", 0.9f, {{"kind", "crash"}});
    clip("explosion", 1.6f, {{"kind", "explosion"}});
    clip("levelComplete", 1.8f, {{"kind", "levelComplete"}});
    clip("levelFailed", 1.8f, {{"kind", "levelFailed"}});
    clip("music", 8.0f, {{"kind", "music"}, {"volume", 0.5}});
}

std::vector<float> ProceduralSounds::makeClip(const SoundClip& c, int sampleRate, std::string* problem) {
    if (problem) problem->clear();
    const int rate = std::clamp(sampleRate, 1000, 384000);
    // A length that is NaN or infinite counts as 0, and the buffer still gets one sample. That
    // matters to engineHum(), which divides by the length.
    const float length = std::isfinite(c.length) ? std::clamp(c.length, 0.0f, 600.0f) : 0.0f;
    // The seed comes from the name, so making the same clip again gives the same noise, and
    // differently named clips normally differ.
    Synth sy{std::vector<float>(static_cast<size_t>(std::max(1L, std::lround(double(length) * rate))), 0.0f), rate,
             std::mt19937(hashName(c.name))};
    try {
        if (!c.recipe.is_null() && !c.recipe.is_object()) throw RecipeError("expected a recipe object, found " + shown(c.recipe));
        const std::string kind = kindOf(c.recipe, c.name, clipKinds());
        if (kind.empty()) throw RecipeError("no \"kind\" (one of " + joined(clipKinds()) + ")");
        makeSound(sy, kind, c.recipe);
        // The recipe's volume sets the peak, not a gain: the default 0.8 gives a peak of 0.72
        // however loud the synthesis was.
        normalise(sy.s, 0.9f * numParam(c.recipe, "volume", 0.8f, 0, 1));
    } catch (const RecipeError& e) {
        if (problem) *problem = "sound \"" + c.name + "\": " + e.what();
        std::fill(sy.s.begin(), sy.s.end(), 0.0f);
        beepSound(sy, 660);
        normalise(sy.s, 0.2f);
    }
    // Holds the promise of -1 to 1 for whoever plays the samples, including those that normalise()
    // left alone.
    for (float& v : sy.s) v = std::clamp(v, -1.0f, 1.0f);
    return sy.s;
}

} // namespace sc
