#pragma once
// What a computer player reads off the field, the same way in both battles: how many units
// stand near a point, and where a blast would take in the most of them.
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace game::autoplay {
// Units within `radius` of `at` (in three dimensions).
int countNear(const std::vector<engine::Vec3>& units, const engine::Vec3& at, float radius);
// The unit with the most units (itself included) within `radius`, if that is at least `atLeast`.
std::optional<engine::Vec3> densestPoint(const std::vector<engine::Vec3>& units, float radius, int atLeast);
}  // namespace game::autoplay
