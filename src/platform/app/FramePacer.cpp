/*
 * Gives each frame a deadline based on the previous one and sleeps until it, so deadline() is to
 * be called once for every frame.
 */
#include "platform/app/FramePacer.h"

#include <thread>

namespace sc {

FramePacer::Clock::time_point FramePacer::deadline(Clock::time_point start, int framesPerSecond) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    const Clock::time_point next = last_ + period;
    // rate_ starts at 0, so the first call starts the beat from `start`.
    last_ = rate_ == framesPerSecond && start < next ? next : start + period;
    rate_ = framesPerSecond;
    return last_;
}

double FramePacer::sleepUntil(Clock::time_point until) {
    const auto before = Clock::now();
    if (before >= until) return 0;
    std::this_thread::sleep_until(until);
    return std::chrono::duration<double>(Clock::now() - before).count();
}

} // namespace sc
