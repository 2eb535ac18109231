#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sc {

// Clip playback by name, without the clips' contents: which clip plays and for how long, so
// that behaviours and scripts can start clips and ask whether one still plays.
class Animation : public Component {
public:
    std::vector<std::string> clips;
    // Seconds per clip, by its place in `clips`; clips without an entry last `defaultLength`.
    std::vector<float> lengths;
    float defaultLength = 1;
    // The default clip; it counts as one of `clips`.
    std::string clip;
    // Plays the default clip each time the component becomes live.
    bool playAutomatically = true;
    // Clips start over when they end instead of stopping.
    bool loop = false;
    // Runs on real time, so that it plays in a paused game.
    bool ignoreTimeScale = false;
    // The clip most recently started.
    std::string lastPlayed;

    // Starts a clip from its beginning ("" for the default clip); an unknown clip is logged
    // and changes nothing.
    void play(const std::string& name = {});
    // The same: clips have no contents to blend.
    void crossFade(const std::string& name) { play(name); }
    void stop();

    bool hasClip(const std::string& name) const;
    float length(const std::string& name) const;
    // The clip `name` (any clip for "") is playing: started, not stopped, within its length,
    // and the component live.
    bool isPlaying(const std::string& name = {}) const;

    void onEnable() override;
    void onDisable() override { stop(); }
    unsigned needs() const override { return 0; }

private:
    double now() const;
    std::string current_;
    double startedAt_ = 0;
};

} // namespace sc
