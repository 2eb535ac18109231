#pragma once
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Math.h"

namespace sc {

class Engine;

// Writes what the player does as a play script (`--record FILE`): keys, pointer, held axes and
// tilt, each in the frame it arrived, with every frame's time, so that `--script FILE` repeats
// the run frame for frame. Frames with nothing new are counted, not written one by one.
class RunRecorder {
public:
    // Creates the file at once, so that a path that cannot be written fails at start-up;
    // throws std::runtime_error naming it.
    RunRecorder(std::filesystem::path file, Engine& engine);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Lines that set the game up as it was when the run started (stored settings, the scene),
    // written before the first frame.
    void preamble(const std::string& lines);
    // Called after each frame the engine ran.
    void afterFrame(const Engine& engine);
    // Writes what is still counted and closes the file (once).
    void finish();

    const std::filesystem::path& file() const { return file_; }

private:
    void flushFrames();

    std::filesystem::path file_;
    Engine& engine_;
    std::ofstream out_;
    long long pendingFrames_ = 0;
    double dt_ = -1;
    std::array<bool, 2> axisLive_{false, false};
    std::array<float, 2> axis_{0, 0};
    Vec3 tilt_{0, -1, 0};
    bool finished_ = false;
};

} // namespace sc
