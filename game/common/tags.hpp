#pragma once
// Tags the scene data must carry; behaviours find each other's objects by them.
#include <string_view>

namespace game::tags {
inline constexpr std::string_view knight = "Knight";
inline constexpr std::string_view enemy = "Enemy";
inline constexpr std::string_view playerCastle = "Player Castle";
inline constexpr std::string_view enemyCastle = "Enemy Castle";
inline constexpr std::string_view battleGround = "Battle ground";
inline constexpr std::string_view enemySpawnPosition = "Enemy spawn position";
inline constexpr std::string_view mobileUnitsButton = "Mobile units button";
inline constexpr std::string_view flag = "Flag";
}  // namespace game::tags
