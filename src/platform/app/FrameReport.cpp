#include "platform/app/FrameReport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sc {

void FrameReport::add(double seconds) {
    if (std::isfinite(seconds)) ms_.push_back(std::max(0.0, seconds) * 1000.0);
}

FrameReport::Summary FrameReport::summary() const {
    Summary s;
    s.frames = ms_.size();
    if (ms_.empty()) return s;
    std::vector<double> v = ms_;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.medianMs = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.p99Ms = v[static_cast<size_t>(std::ceil(0.99 * double(n))) - 1];
    s.maxMs = v.back();
    // 1000 / 60 ms is the budget of a frame; "over 16.7" means over that budget.
    s.over16ms = static_cast<size_t>(std::count_if(v.begin(), v.end(), [](double t) { return t > 16.7; }));
    s.over700ms = static_cast<size_t>(std::count_if(v.begin(), v.end(), [](double t) { return t > 700.0; }));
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
    out.flush();
    if (!out) return file.string() + ": cannot write: " + std::strerror(errno);
    return {};
}

} // namespace sc
