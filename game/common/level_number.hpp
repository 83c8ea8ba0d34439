#pragma once
// The campaign level stored under "CurrentLevel", read the same way by everything that reads it:
// the battle's record of a win, the enemy waves and the level title.
#include <optional>
#include <string_view>

namespace game {
// Decimal digits without a sign or leading zeros ("0" itself aside), as the game writes the level.
// Any other text names no level ("+7", "07", " 7", "-4", ""): the title then shows level 1, the
// waves keep the scene's own values and a win is stored as level 1.
std::optional<int> parseStoredLevel(std::string_view text);
}  // namespace game
