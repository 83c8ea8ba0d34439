// The health bar's screen height clamp: the factor on the template's scale for a bar that would
// come out too small, right or too large.
#include <gtest/gtest.h>

#include "game/common/screen_height_clamp.hpp"

namespace game {
namespace {
TEST(ScreenHeightClamp, ScalesOnlyABarOutsideItsHeights) {
    struct Case {
        float pixels, picture, expected;
    };
    const Case cases[] = {
        {30, 720, 14.4f / 30},  // close up: down to 2% of 720
        {10, 720, 1},           // within: as the template made it
        {4, 720, 9.0f / 4},     // far off: up to 1.25%
        {4.5f, 360, 1},         // the same share of a phone's picture
        {0, 720, 1},            // seen edge on: left alone
        {10, 0, 1},             // no picture yet
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ScreenHeightClamp::factorFor(c.pixels, c.picture, 0.0125f, 0.02f), c.expected, 1e-5f)
            << c.pixels << " px of " << c.picture;
}
}  // namespace
}  // namespace game
