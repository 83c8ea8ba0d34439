/*
 * Checks the push against hand-worked sums, component by component.
 */
#include "game/common/archer_force.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {
TEST(ArcherForce, LocalPushForAimPoints) {
    struct Case {
        engine::Vec3 archer, aim, force;
    };
    // In the last case the distance is sqrt(6*6 + 8*8) = 10 and the aim lies 8 lower, so up is 120
    // - 360 = -240 and forward is 550.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, {0, 120, 550}},
        {{3, 1, 3}, {3, 1, -7}, {0, 120, 550}},  // distance only: the archer's turn points it
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 2, 0}, {0, 2 * 12 + 2 * 45, 2 * 55}},
        {{0, 5, 0}, {6, -3, 0}, {0, 10 * 12 - 8 * 45, 10 * 55}},
    };
    for (const auto& c : cases) {
        const engine::Vec3 f = arrowForceLocal(c.archer, c.aim);
        EXPECT_NEAR(f.x, c.force.x, 1e-3f);
        EXPECT_NEAR(f.y, c.force.y, 1e-3f);
        EXPECT_NEAR(f.z, c.force.z, 1e-3f);
    }
}
}  // namespace
}  // namespace game
