/*
 * Five units, in a group of three and a far pair, test the count and the search.
 */
#include "game/common/autoplay/field_sense.hpp"

#include <gtest/gtest.h>

namespace game::autoplay {
namespace {
TEST(FieldSense, TheDensestPointIsAUnitWithTheMostOthersAroundIt) {
    const std::vector<engine::Vec3> units{{0, 0, 0}, {1, 0, 0}, {2.5f, 0, 1}, {30, 0, 0}, {31, 0, 0}};
    EXPECT_EQ(countNear(units, {1, 0, 0}, 2.5f), 3);
    // Only (1, 0, 0) takes in three: the outer two of the group are sqrt(2.5*2.5 + 1), about 2.69,
    // apart, beyond the radius.
    const auto best = densestPoint(units, 2.5f, 3);
    ASSERT_TRUE(best);
    EXPECT_EQ(*best, engine::Vec3(1, 0, 0));
    EXPECT_FALSE(densestPoint(units, 2.5f, 4)) << "no point takes in four";
    EXPECT_FALSE(densestPoint({}, 2.5f, 1));
}
}  // namespace
}  // namespace game::autoplay
