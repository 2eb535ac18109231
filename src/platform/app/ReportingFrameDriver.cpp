#include "platform/app/ReportingFrameDriver.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/app/WindowFrameDriver.h"

namespace sc {

ReportingFrameDriver::ReportingFrameDriver(std::unique_ptr<FrameDriver> inner, std::filesystem::path file, Log& log)
    : inner_(std::move(inner)), file_(std::move(file)), log_(log) {
    if (!inner_) throw std::invalid_argument("ReportingFrameDriver needs a driver to time");
    std::ofstream probe(file_, std::ios::binary | std::ios::trunc);
    if (!probe) throw std::runtime_error("--frame-report " + file_.string() + ": cannot open for writing: " + std::strerror(errno));
}

ReportingFrameDriver::~ReportingFrameDriver() { finish(); }

bool ReportingFrameDriver::frame(Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    const bool on = inner_->frame(engine);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (auto* window = dynamic_cast<WindowFrameDriver*>(inner_.get())) seconds -= window->lastWaitSeconds();
    report_.add(seconds);
    return on;
}

void ReportingFrameDriver::finish() {
    if (written_) return;
    written_ = true;
    if (std::string why = report_.writeTo(file_); !why.empty()) log_.error("frame report " + why);
    else log_.write("frame report written to " + file_.string());
}

} // namespace sc
