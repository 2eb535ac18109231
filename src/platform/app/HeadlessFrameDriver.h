#pragma once
#include "platform/app/FrameDriver.h"
#include "platform/app/FramePacer.h"

namespace sc {

// Headless: every frame is 1/60 s of real time, run as fast as the machine allows, so that
// every run is the same. While a web request is in flight a frame also takes 1/60 s of the
// wall clock, so that game time keeps in step with the transfer's own time-outs: a loading wait
// or a watchdog cannot run out in a blink while a server takes its time.
class HeadlessFrameDriver final : public FrameDriver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    bool frame(Engine& engine) override;

private:
    FramePacer pacer_;
};

} // namespace sc
