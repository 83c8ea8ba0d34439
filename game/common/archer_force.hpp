#pragma once
// The push an archer gives its arrow, in the archer's own frame (sideways, up, forward).
#include "engine/core/math.hpp"

namespace game {
inline engine::Vec3 arrowForceLocal(const engine::Vec3& archer, const engine::Vec3& aim) {
    const float d = glm::distance(archer, aim);
    return {0.0f, d * 12.0f + (aim.y - archer.y) * 45.0f, d * 55.0f};
}
}  // namespace game
