/*
 * Times each frame() of a wrapped driver and feeds the seconds to two tallies, one for the whole
 * run and one that restarts when the engine's scene index changes during a frame. finish(), which
 * the destructor also calls, writes both out in a single pass.
 */
#include "platform/app/ReportingFrameDriver.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/app/WindowFrameDriver.h"

namespace sc {

ReportingFrameDriver::ReportingFrameDriver(std::unique_ptr<FrameDriver> inner, std::filesystem::path file, Log& log)
    : inner_(std::move(inner)), file_(std::move(file)), log_(log) {
    if (!inner_) throw std::invalid_argument("ReportingFrameDriver needs a driver to time");
    // Truncates, so an earlier report at this path is lost here, and the file stays empty until
    // finish().
    std::ofstream probe(file_, std::ios::binary | std::ios::trunc);
    if (!probe) throw std::runtime_error("--frame-report " + file_.string() + ": cannot open for writing: " + std::strerror(errno));
}

ReportingFrameDriver::~ReportingFrameDriver() { finish(); }

bool ReportingFrameDriver::frame(Engine& engine) {
    const int scene = engine.sceneIndex();
    const auto start = std::chrono::steady_clock::now();
    const bool on = inner_->frame(engine);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only a directly wrapped WindowFrameDriver is recognised; with another wrapper in between,
    // its wait would stay in the figure.
    if (auto* window = dynamic_cast<WindowFrameDriver*>(inner_.get())) seconds -= window->lastWaitSeconds();
    report_.add(seconds);
    if (engine.sceneIndex() != scene) {
        loadMs_ = seconds * 1000;
        shown_ = {};
    } else {
        // Must come before add(), since a count of zero marks the first frame.
        if (shown_.summary().frames == 0) firstShownMs_ = seconds * 1000;
        shown_.add(seconds);
    }
    return on;
}

void ReportingFrameDriver::finish() {
    if (written_) return;
    written_ = true;
    const FrameReport::Summary s = shown_.summary();
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.setf(std::ios::fixed);
    out.precision(3);
    // firstShownMs_ outlives a scene change, so with no frames shown it could belong to an earlier
    // scene.
    out << report_.text() << "scene_load_ms " << loadMs_ << "\nshown_frames " << s.frames << "\nshown_first_ms "
        << (s.frames ? firstShownMs_ : 0.0) << "\nshown_max_ms " << s.maxMs << "\n";
    out.flush();
    if (!out) log_.error("frame report " + file_.string() + ": cannot write: " + std::strerror(errno));
    else log_.write("frame report written to " + file_.string());
}

} // namespace sc
