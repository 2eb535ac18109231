#pragma once
#include <filesystem>
#include <memory>

#include "platform/app/FrameDriver.h"
#include "platform/app/FrameReport.h"

namespace sc {

class Log;

// Runs another frame driver and times its frames for `--frame-report FILE`; the report is
// written when this driver goes away (the game quits), or by finish(). A window's wait for the
// frame-rate cap is not counted: the report is about the work of a frame. After the whole run's
// figures come those of the last scene shown: the frame that loaded it (scene_load_ms) and the
// frames that showed it, the first of them (shown_first_ms) and the longest (shown_max_ms).
class ReportingFrameDriver : public FrameDriver {
public:
    // Creates the file at once, so that a path that cannot be written fails at start-up;
    // throws std::runtime_error naming it. `log` must outlive this driver.
    ReportingFrameDriver(std::unique_ptr<FrameDriver> inner, std::filesystem::path file, Log& log);
    ~ReportingFrameDriver() override;

    bool frame(Engine& engine) override;
    PlayScript::ScreenshotWriter screenshotWriter() override { return inner_->screenshotWriter(); }

    const FrameReport& report() const { return report_; }
    // The frames since the last change of scene, without the one that loaded it.
    const FrameReport& shown() const { return shown_; }
    FrameDriver& inner() { return *inner_; }
    // Writes the report now (once); later calls and the destructor do nothing.
    void finish();

private:
    std::unique_ptr<FrameDriver> inner_;
    std::filesystem::path file_;
    Log& log_;
    FrameReport report_, shown_;
    double loadMs_ = 0, firstShownMs_ = 0;
    bool written_ = false;
};

} // namespace sc
