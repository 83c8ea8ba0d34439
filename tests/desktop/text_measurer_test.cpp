// Text sizes from DejaVu Sans, as the interface lays labels out with them.
#include "platform/desktop/text_measurer.hpp"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/core/asset_catalog.hpp"
#include "platform/desktop/font_set.hpp"

namespace {
// Members are built in declaration order: the fonts need the asset catalog and the measurer needs
// the fonts, so this order must stay.
class Measuring : public ::testing::Test {
  protected:
    engine::AssetCatalog assets;
    desktop::FontSet fonts{assets};
    desktop::TtfTextMeasurer measurer{fonts};
    engine::Vec2 size(const char* text, float pixels = 20) { return measurer.measure(text, {}, pixels); }
};

TEST_F(Measuring, LinesStackAndTheLongestSetsTheWidth) {
    // The expected height comes from the font itself, so the test holds whatever the line skip of
    // the face is at 20 pixels.
    const float skip = static_cast<float>(TTF_FontLineSkip(fonts.font("", 20)));
    EXPECT_EQ(size("Sandkeep").y, skip);
    EXPECT_EQ(size("Sandkeep\nWave 3").y, 2 * skip);
    EXPECT_EQ(size("Sandkeep\nWave 3").x, size("Sandkeep").x) << "the longer line";
    EXPECT_EQ(size("Wave 3\nSandkeep").x, size("Sandkeep").x);
    EXPECT_EQ(size("").x, 0);
    EXPECT_EQ(size("a\n").y, 2 * skip) << "a line break ends with an empty line";
}

TEST_F(Measuring, SizeFollowsTheFontSizeAndTheGlyphs) {
    // Doubling the font size need only give more than 1.8 times the width, which leaves room for
    // rounding of glyph advances.
    EXPECT_GT(size("Sandkeep", 40).x, size("Sandkeep", 20).x * 1.8f);
    EXPECT_GT(size("WWWW").x, size("iiii").x) << "proportional, not a fixed advance";
    EXPECT_GT(size("Kéep").x, size("Kep").x) << "UTF-8 letters count once each";
    EXPECT_LT(size("Kéep").x, size("Keeep").x * 1.1f);
}

TEST_F(Measuring, KernedPairsSitCloser) {
    // Letters measured alone carry no pair adjustment, so the pair is narrower than their sum only
    // if kerning is applied.
    EXPECT_LT(size("AV", 40).x, size("A", 40).x + size("V", 40).x);
}

TEST(CodePoints, Utf8IsReadOnePointAtATime) {
    // The valid texts take one to four bytes per point. A cut-off lead byte and a stray
    // continuation byte each give U+FFFD, and the z after the latter is still read.
    const struct {
        const char* text;
        std::vector<char32_t> points;
    } cases[] = {{"Ab", {U'A', U'b'}},  {"é", {U'é'}},
                 {"€", {U'€'}},         {"\xF0\x9F\x8F\xB0", {U'\U0001F3F0'}},
                 {"\xC3", {U'\uFFFD'}}, {"\x80z", {U'\uFFFD', U'z'}}};
    for (const auto& c : cases) {
        std::vector<char32_t> got;
        const std::string_view s(c.text);
        // The loop has no step of its own: nextCodePoint moves `at` past what it read, even for a
        // bad byte, or the loop would not end.
        for (std::size_t at = 0; at < s.size();) got.push_back(desktop::nextCodePoint(s, at));
        EXPECT_EQ(got, c.points) << c.text;
    }
}
}  // namespace
