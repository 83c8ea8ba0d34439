/*
 * Converts between Euler degrees and quaternions; both directions must keep the same axis order.
 */
#include "engine/core/math.hpp"

#include <cmath>

namespace engine {
Quat eulerDegrees(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 toEulerDegrees(const Quat& q) {
    // Inverse of eulerDegrees (Y * X * Z).
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    const float x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    float y, z;
    // Near a pitch of 90 degrees yaw and roll share an axis, so roll becomes 0: yaw 30 with roll
    // 10 returns yaw 20.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}
}  // namespace engine
