/*
 * Turns engine frames into script lines by writing only what differs from the values last written.
 * A quiet frame just raises a counter; a changed one first writes that counter as a `frames` line,
 * then its own changes, and starts the next count with itself. A change therefore stands before
 * the `frames` line that covers it. The constructor switches on the event keeping that
 * afterFrame() reads from, and finish() writes the last count and switches it off.
 */
#include "platform/app/RunRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace sc {

namespace {

constexpr const char* kAxes[2] = {"Horizontal", "Vertical"};

// Shortest text that reads back as the same double, so a frame's time repeats exactly.
std::string exact(double v) {
    char buf[32];
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

// Compares as float, so 0.1f comes out as 0.1; through the double version it would need
// 0.10000000149011612.
std::string exact(float v) {
    char buf[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

} // namespace

RunRecorder::RunRecorder(std::filesystem::path file, Engine& engine)
    : file_(std::move(file)), engine_(engine), out_(file_, std::ios::binary | std::ios::trunc) {
    if (!out_)
        throw std::runtime_error("--record " + file_.string() + ": cannot open for writing: " + std::strerror(errno));
    out_ << "# A recorded run. Play it back with: stiltcar --script " << file_.filename().string()
         << " (add --headless for no window)\n";
    // finish() undoes this through engine_, so the engine must outlive the recorder.
    Input::of(engine_).keepFrameEvents(true);
}

RunRecorder::~RunRecorder() { finish(); }

void RunRecorder::preamble(const std::string& lines) { out_ << lines; }

void RunRecorder::flushFrames() {
    if (pendingFrames_ > 0) out_ << "frames " << pendingFrames_ << "\n";
    pendingFrames_ = 0;
}

void RunRecorder::afterFrame(const Engine& engine) {
    if (finished_) return;
    const Input& in = Input::of(const_cast<Engine&>(engine));
    const double dt = engine.time().unscaledDeltaSeconds;
    // dt_ starts at -1, so the first frame's time counts as a change and gets written.
    const bool dtChanged = dt != dt_;

    bool axisChanged = false;
    std::array<bool, 2> writeAxis{false, false};
    std::array<float, 2> axis{};
    for (int i = 0; i < 2; ++i) {
        axis[i] = in.axisRaw(kAxes[i]);
        // Keys alone are repeated by their own lines; once a stick or hold moves an axis, its
        // value is written whenever it changes, since a held axis overrides the keys.
        if (!axisLive_[i] && in.axisBeyondKeys(kAxes[i])) axisLive_[i] = writeAxis[i] = true;
        if (axisLive_[i] && axis[i] != axis_[i]) writeAxis[i] = true;
        axisChanged = axisChanged || writeAxis[i];
    }
    const Vec3 tilt = in.acceleration();
    const bool tiltChanged = tilt != tilt_;

    if (!dtChanged && !axisChanged && !tiltChanged && in.frameEvents().empty()) {
        ++pendingFrames_;
        return;
    }
    // Earlier frames must be closed off before this frame's lines: two quiet frames and then a key
    // press give `frames 1` more than the count already pending, and only then the key line.
    flushFrames();
    if (dtChanged) out_ << "dt " << exact(dt) << "\n";
    for (const Input::Event& e : in.frameEvents()) {
        switch (e.kind) {
        case Input::Event::Key: out_ << "key " << (e.down ? "down " : "up ") << e.key << "\n"; break;
        case Input::Event::Move: out_ << "pointer " << exact(e.pos.x) << " " << exact(e.pos.y) << "\n"; break;
        case Input::Event::Button: out_ << "pointer " << (e.down ? "down" : "up") << "\n"; break;
        }
    }
    for (int i = 0; i < 2; ++i)
        if (writeAxis[i]) {
            out_ << "axis " << kAxes[i] << " " << exact(axis[i]) << "\n";
            axis_[i] = axis[i];
        }
    if (tiltChanged) out_ << "tilt " << exact(tilt.x) << " " << exact(tilt.y) << " " << exact(tilt.z) << "\n";
    dt_ = dt;
    tilt_ = tilt;
    // This frame is itself the first to run under the lines just written.
    pendingFrames_ = 1;
}

void RunRecorder::finish() {
    if (finished_) return;
    finished_ = true;
    flushFrames();
    out_.flush();
    Input::of(engine_).keepFrameEvents(false);
}

} // namespace sc
