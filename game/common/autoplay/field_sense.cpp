/*
 * Counts neighbours by brute force: densestPoint runs countNear for each unit, so the work grows
 * with the square of their number.
 */
#include "game/common/autoplay/field_sense.hpp"

namespace game::autoplay {
int countNear(const std::vector<engine::Vec3>& units, const engine::Vec3& at, float radius) {
    int n = 0;
    for (const engine::Vec3& u : units)
        if (glm::distance(u, at) <= radius) ++n;
    return n;
}

std::optional<engine::Vec3> densestPoint(const std::vector<engine::Vec3>& units, float radius, int atLeast) {
    std::optional<engine::Vec3> best;
    // One below the threshold, so exactly atLeast passes the strict test; on a tie the earlier
    // unit stays.
    int most = atLeast - 1;
    for (const engine::Vec3& u : units)
        if (const int n = countNear(units, u, radius); n > most) {
            most = n;
            best = u;
        }
    return best;
}
}  // namespace game::autoplay
