#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/render/Image.h"

namespace sc::test {
namespace {

Image filled(int w, int h, std::initializer_list<std::array<std::uint8_t, 4>> pixels) {
    Image img(w, h);
    size_t i = 0;
    for (const auto& p : pixels) {
        std::copy(p.begin(), p.end(), img.rgba.begin() + static_cast<std::ptrdiff_t>(i));
        i += 4;
    }
    return img;
}

TEST(ImageTest, HalvedTakesTheRoundedMeanOfEachTwoByTwo) {
    const Image img = filled(2, 2, {{0, 10, 255, 255}, {1, 20, 255, 0}, {2, 30, 0, 255}, {3, 41, 0, 0}});
    const Image half = halved(img);
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 1);
    const std::uint8_t* p = half.at(0, 0);
    EXPECT_EQ(p[0], 2);   // 6 / 4 = 1.5, rounded up
    EXPECT_EQ(p[1], 25);  // 101 / 4 = 25.25
    EXPECT_EQ(p[2], 128); // 510 / 4 = 127.5
    EXPECT_EQ(p[3], 128); // alpha is averaged like the colours, not used as a weight
}

TEST(ImageTest, HalvedKeepsASideOfOneAndDropsTheLastOfAnOddSide) {
    // 3 × 1: the one pixel left is the mean of the first two; the third has no partner.
    const Image row = halved(filled(3, 1, {{100, 0, 0, 255}, {200, 0, 0, 255}, {0, 0, 0, 255}}));
    ASSERT_EQ(row.width, 1);
    ASSERT_EQ(row.height, 1);
    EXPECT_EQ(row.at(0, 0)[0], 150);
    // A chain from an uneven size reaches 1 × 1 through the sizes GL expects of its levels.
    Image mip(96, 20);
    std::vector<std::pair<int, int>> sizes;
    while (mip.width > 1 || mip.height > 1) {
        mip = halved(mip);
        sizes.emplace_back(mip.width, mip.height);
    }
    const std::vector<std::pair<int, int>> want = {{48, 10}, {24, 5}, {12, 2}, {6, 1}, {3, 1}, {1, 1}};
    EXPECT_EQ(sizes, want);
    EXPECT_TRUE(halved(Image()).empty());
}

} // namespace
} // namespace sc::test
