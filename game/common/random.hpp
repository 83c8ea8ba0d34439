#pragma once
// The one random source of the game's own choices (spawn points, wander points, skeleton
// offsets), so that a seed replays a battle.
#include <cstdint>

namespace game::random {
void seed(std::uint64_t value);
// Uniform in [low, high].
float range(float low, float high);
// Uniform index in [0, count); 0 when count is 0 or less.
int index(int count);
}  // namespace game::random
