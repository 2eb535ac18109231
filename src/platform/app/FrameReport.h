#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace sc {

// Frame times of a run, for `--frame-report FILE`: how many frames, the median, the 99th
// percentile (nearest rank) and the longest, and how many took longer than 16.7 ms (a missed
// frame at 60 a second) and 700 ms (a stall the player notices).
class FrameReport {
public:
    struct Summary {
        std::size_t frames = 0;
        double medianMs = 0, p99Ms = 0, maxMs = 0;
        std::size_t over16ms = 0, over700ms = 0;
    };

    void add(double seconds);
    Summary summary() const;
    // One "name value" line each, in the order of Summary; times in milliseconds.
    std::string text() const;
    // Writes text() to the file (replacing it); "" or why it could not, naming the file.
    std::string writeTo(const std::filesystem::path& file) const;

private:
    std::vector<double> ms_;
};

} // namespace sc
