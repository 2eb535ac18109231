/*
 * Counts frame times in bins whose width grows with the time, and reads the median and the 99th
 * percentile back from those counts. add() files a time in its bin and updates the exact figures
 * beside it; summary() finds a rank by adding up bins from the shortest time, and text() and
 * writeTo() only format its result.
 */
#include "platform/app/FrameReport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sc {

namespace {

std::size_t binOf(double ms) {
    if (ms <= FrameReport::kLowestMs) return 0;
    // 10 ms gives log(10000) / log(1.005), about 1846.7, so bin 1846.
    const double b = std::floor(std::log(ms / FrameReport::kLowestMs) / std::log(FrameReport::kBinRatio));
    return static_cast<std::size_t>(std::min(b, double(FrameReport::kBins - 1)));
}

} // namespace

void FrameReport::add(double seconds) {
    if (!std::isfinite(seconds)) return;
    const double ms = std::max(0.0, seconds) * 1000.0;
    std::uint32_t& bin = bins_[binOf(ms)];
    if (bin == UINT32_MAX) return; // four billion frames in one bin: a count that cannot go on
    ++bin;
    minMs_ = frames_ ? std::min(minMs_, ms) : ms;
    maxMs_ = frames_ ? std::max(maxMs_, ms) : ms;
    ++frames_;
    // 1000 / 60 ms is the budget of a frame; "over 16.7" means over that budget.
    over16_ += ms > 16.7;
    over700_ += ms > 700.0;
}

double FrameReport::atRank(std::size_t rank) const {
    std::size_t seen = 0;
    for (std::size_t b = 0; b < kBins; ++b) {
        seen += bins_[b];
        if (seen >= rank) {
            const double middle = kLowestMs * std::pow(kBinRatio, double(b) + 0.5);
            // The middle of a bin can lie outside the recorded times; with a single frame, the
            // clamp gives its exact time.
            return std::clamp(middle, minMs_, maxMs_);
        }
    }
    return maxMs_;
}

FrameReport::Summary FrameReport::summary() const {
    Summary s;
    s.frames = frames_;
    if (frames_ == 0) return s;
    const size_t n = frames_;
    s.medianMs = n % 2 ? atRank(n / 2 + 1) : (atRank(n / 2) + atRank(n / 2 + 1)) / 2;
    // Rank 149 for 150 frames, as 148.5 rounds up.
    s.p99Ms = atRank(static_cast<size_t>(std::ceil(0.99 * double(n))));
    s.maxMs = maxMs_;
    s.over16ms = over16_;
    s.over700ms = over700_;
    return s;
}

std::string FrameReport::text() const {
    const Summary s = summary();
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    out << "frames " << s.frames << "\n"
        << "median_ms " << s.medianMs << "\n"
        << "p99_ms " << s.p99Ms << "\n"
        << "max_ms " << s.maxMs << "\n"
        << "over_16.7ms " << s.over16ms << "\n"
        << "over_700ms " << s.over700ms << "\n";
    return out.str();
}

std::string FrameReport::writeTo(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return file.string() + ": cannot open for writing: " + std::strerror(errno);
    out << text();
    // Without the flush, a write that fails in the destructor would go unreported.
    out.flush();
    if (!out) return file.string() + ": cannot write: " + std::strerror(errno);
    return {};
}

} // namespace sc
