/*
 * Picks the closest candidate in one linear pass.
 */
#include "game/common/nearest.hpp"

namespace game {
Nearest nearestOf(const engine::Vec3& from, const std::vector<engine::SceneObject*>& candidates) {
    Nearest best;
    for (engine::SceneObject* c : candidates) {
        const float d = glm::distance(from, c->position());
        // The null test takes the first candidate, as no real distance is below the starting 0.
        if (!best.object || d < best.distance) best = {c, d};
    }
    return best;
}
}  // namespace game
