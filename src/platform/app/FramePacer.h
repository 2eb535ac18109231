#pragma once
#include <chrono>

namespace sc {

// Holds a window's frames to the target rate by sleeping to each frame's deadline, never
// spinning on the processor (which a phone pays for in heat and battery). Deadlines keep a
// steady beat, one period after the previous deadline rather than after the frame's start, so
// a sleep that wakes a little late is made up by the next frame's shorter wait and the rate
// holds on average.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The deadline of the frame that starts at `start`. The beat starts again from `start` on
    // the first frame, when the rate changes, and when the frame starts past its deadline
    // (a long frame is not followed by a burst of short ones to catch up).
    Clock::time_point deadline(Clock::time_point start, int framesPerSecond);
    // Sleeps until `until`, if it is still ahead; the seconds slept.
    static double sleepUntil(Clock::time_point until);

private:
    Clock::time_point last_{};
    int rate_ = 0;
};

} // namespace sc
