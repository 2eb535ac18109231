#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace sc {

// Frame times of a run, for `--frame-report FILE`: how many frames, the median, the 99th
// percentile (nearest rank) and the longest, and how many took longer than 16.7 ms (a missed
// frame at 60 a second) and 700 ms (a stall the player notices).
//
// Its size is fixed however long the run: times are counted in bins 0.5% wide (from 1 us to
// 100 s), so the median and the 99th percentile are within 0.25% of the exact figures; the
// frame count, the longest frame and the counts over 16.7 and 700 ms are exact.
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

    static constexpr double kLowestMs = 0.001, kBinRatio = 1.005;
    static constexpr std::size_t kBins = 3700; // kLowestMs * kBinRatio^kBins is past 100 s

private:
    // The time in the middle of the bin where the frame of that rank (from 1) falls.
    double atRank(std::size_t rank) const;

    std::array<std::uint32_t, kBins> bins_{};
    std::size_t frames_ = 0, over16_ = 0, over700_ = 0;
    double minMs_ = 0, maxMs_ = 0;
};

} // namespace sc
