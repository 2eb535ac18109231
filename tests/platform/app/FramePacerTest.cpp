// The beat a window's frames keep at their target rate.
#include <gtest/gtest.h>

#include "platform/app/FramePacer.h"

namespace sc::test {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;

// A time point so many microseconds after the clock's epoch, so the deadlines can be tested
// without waiting.
Clock::time_point at(long us) { return Clock::time_point(microseconds(us)); }

TEST(FramePacerTest, DeadlinesKeepTheBeatWhateverTheSleepsOvershoot) {
    FramePacer pacer;
    // 50 a second: 20 ms a frame. Each row: when the frame starts, its deadline.
    struct Step {
        long start, deadline;
        const char* why;
    };
    const Step steps[] = {
        {1000, 21000, "the first frame starts the beat"},
        {21400, 41000, "a sleep woke 0.4 ms late: the next deadline stays on the beat"},
        {41050, 61000, "on time"},
        {75000, 81000, "a long frame that still starts before its deadline keeps the beat"},
        {104000, 124000, "started past its deadline: the beat starts again, no burst to catch up"},
        {124100, 144000, "and goes on from there"},
    };
    // One pacer goes through all rows, so their order matters. The start at 41050 gives 41000 +
    // 20000 = 61000, counted from the previous deadline and not from the late start.
    for (const Step& s : steps) EXPECT_EQ(pacer.deadline(at(s.start), 50), at(s.deadline)) << s.why;
}

TEST(FramePacerTest, ANewRateStartsANewBeat) {
    FramePacer pacer;
    EXPECT_EQ(pacer.deadline(at(0), 50), at(20000));
    // At 100 a second a frame is 10 ms, counted from this start: 20100 + 10000, not 20000 + 10000.
    EXPECT_EQ(pacer.deadline(at(20100), 100), at(30100));
    EXPECT_EQ(pacer.deadline(at(30200), 100), at(40100));
}

TEST(FramePacerTest, NoSleepWhenTheDeadlineHasPassed) {
    EXPECT_EQ(FramePacer::sleepUntil(Clock::now() - microseconds(10)), 0.0);
    // Just a lower bound, since a sleep may take longer than asked.
    EXPECT_GE(FramePacer::sleepUntil(Clock::now() + microseconds(2000)), 0.002);
}

} // namespace
} // namespace sc::test
