/*
 * Checks the sentence made from the metres left to the goal and the metres driven, one table row
 * at a time.
 */
#include <gtest/gtest.h>

#include "level/RunProgress.h"

namespace sc::test {
namespace {

TEST(RunProgressTest, SaysHowFarFromTheGoalInWholeMetres) {
    struct Case {
        float left, driven;
        const char* said;
    };
    // 44.4 is said as 44 and 15.6 as 16: rounded, not cut off.
    const Case cases[] = {
        {44.4f, 15.6f, "You were 44 m short of the goal, after 16 m."},
        {12, -1, "You were 12 m short of the goal."}, // no start point known
        {0.3f, 60, "You were at the goal, but not in time."},
        {-2, 60, "You were at the goal, but not in time."},
    };
    for (const Case& c : cases) EXPECT_EQ(RunProgress::sentence(c.left, c.driven), c.said) << c.left << ", " << c.driven;
}

} // namespace
} // namespace sc::test
