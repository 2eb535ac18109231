/*
 * Renders short strings with the renderer's default font and checks how the resulting images
 * compare with each other, not their exact sizes. Each test builds its own renderer: problem()
 * says whether the font could be used, and render() hands back an image that is empty when there
 * is nothing to draw.
 */
#include <gtest/gtest.h>

#include "platform/render/GlRenderer.h"
#include "platform/render/TextRenderer.h"

namespace sc::test {
namespace {

const std::filesystem::path kFont = GlRenderer::Settings{}.fontFile;

TEST(TextRendererTest, LongerTextIsWiderAndWrappedTextIsTaller) {
    TextRenderer t(kFont);
    ASSERT_EQ(t.problem(), "") << "fonts-dejavu-core is one of the packages scripts/setup.sh installs";
    const Image shortText = t.render("Go", 20);
    const Image longText = t.render("Go further", 20);
    ASSERT_FALSE(shortText.empty());
    EXPECT_GT(longText.width, shortText.width);
    EXPECT_EQ(longText.height, shortText.height);
    const Image wrapped = t.render("Go further and further", 20, longText.width);
    EXPECT_LE(wrapped.width, longText.width);
    // Wrapped to the width of "Go further", the text needs at least two lines. The 2 pixels of
    // slack allow for lines set slightly closer than the height of a one-line image.
    EXPECT_GE(wrapped.height, 2 * shortText.height - 2);
    EXPECT_GT(t.render("Go", 40).height, shortText.height);
}

TEST(TextRendererTest, GlyphsAreWhiteWithCoverageInAlpha) {
    TextRenderer t(kFont);
    const Image img = t.render("I", 40);
    ASSERT_FALSE(img.empty());
    float most = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Color c = img.pixel(x, y);
            if (c.a > most) most = c.a;
            if (c.a > 0.5f) {
                // Pure white sums to 3 over the three channels, so 2.9 leaves room for rounding
                // and nothing more.
                EXPECT_GT(c.r + c.g + c.b, 2.9f);
            }
        }
    EXPECT_GT(most, 0.95f);
    EXPECT_TRUE(t.render("", 20).empty());
}

TEST(TextRendererTest, MissingFontIsNamedAndDrawsNothing) {
    TextRenderer t("/no/such/font.ttf");
    EXPECT_NE(t.problem().find("/no/such/font.ttf"), std::string::npos) << t.problem();
    EXPECT_TRUE(t.render("Hello", 20).empty());
}

} // namespace
} // namespace sc::test
