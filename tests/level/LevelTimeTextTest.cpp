#include <gtest/gtest.h>

#include "level/TimeManager_GGegone.h"

namespace sc {
namespace {

TEST(LevelTimeText, ShowsMinutesAndSecondsWithTheLeadingZeros) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {
        {70, "01:10"},  {80, "01:20"},    {50, "00:50"},  {9.4f, "00:09"},   {605, "010:05"},
        {60, "01:00"},  {59.99f, "00:59"}, {0, "00:00"},  {0.5f, "00:00"},
        // Just below zero, in the frame the time runs out.
        {-0.01f, "00:00"}, {-0.99f, "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(levelTimeText(c.seconds), c.shown) << c.seconds;
}

} // namespace
} // namespace sc
