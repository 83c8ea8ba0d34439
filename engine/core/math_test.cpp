/*
 * Checks the Euler conversions by round trip and by one known direction.
 */
#include "engine/core/math.hpp"

#include <gtest/gtest.h>

namespace engine {
TEST(Math, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {10, 200, 350}};
    for (const Vec3& e : cases) {
        const Quat a = eulerDegrees(e);
        const Quat b = eulerDegrees(toEulerDegrees(a));
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, YawTurnsForwardAboutUp) {
    const Vec3 f = eulerDegrees({0, 90, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
}
}  // namespace engine
