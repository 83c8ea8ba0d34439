#pragma once
// The bomb both battles drop: it charges to 1 at its loading speed, its aiming light shines from
// high above the aimed point, and it kills every unit of the other side within half its range.
#include "engine/core/math.hpp"

namespace game {
inline constexpr float bombLightHeight = 75.0f;

// The charge after a frame: it grows until full, and a charge that went past 1 settles at 1.
inline float bombCharge(float progress, float delta, float loadingSpeed) {
    return progress < 1 ? progress + delta * loadingSpeed : 1.0f;
}

// `range` is the blast's diameter; distances are straight lines in three dimensions.
inline bool inBombBlast(const engine::Vec3& unit, const engine::Vec3& impact, float range) {
    return glm::distance(unit, impact) <= range * 0.5f;
}

inline engine::Vec3 bombLightPosition(const engine::Vec3& aimed) {
    return {aimed.x, bombLightHeight, aimed.z};
}
}  // namespace game
