/*
 * Puts a mission's goals into words, tests them against the state of the battle and picks the save
 * key of a won level. The functions keep no state between calls. A goal of zero or less counts as
 * absent in both the text and the victory test.
 */
#include "game/battle/mission.hpp"

#include "game/common/level_number.hpp"
#include "game/common/pref_keys.hpp"

namespace game::battle {
std::string missionText(const Mission& m) {
    if (m.destroyCastle) return "Destroy castle of the opponent";
    const std::string k = std::to_string(m.killEnemies);
    const std::string s = std::to_string(m.timeSeconds);
    const bool kills = m.killEnemies >= 1;
    const bool time = m.timeSeconds >= 1;
    if (!kills && !time) return "No mission";
    if (!kills) return "Battle at least " + s + " seconds.";
    if (!time) return "Kill " + k + " enemies.";
    return "- Kill " + k + " enemies. \n- Battle at least " + s + " seconds.";
}

bool defeatReached(float playerCastleStrength) {
    return playerCastleStrength <= 0;
}

bool victoryReached(const Mission& m, float enemyCastleStrength, int n, float t) {
    const int k = m.killEnemies;
    const float s = static_cast<float>(m.timeSeconds);
    // A castle still standing falls through, so kills or time set beside the castle goal can still
    // win.
    if (m.destroyCastle && enemyCastleStrength <= 0) return true;
    // Time must be exceeded, not just reached: for 10 kills in 60 seconds, 12 kills at 60.5 win
    // and 10 kills at exactly 60 do not.
    if (k >= 1 && m.timeSeconds >= 1 && n >= k && t > s) return true;
    if (k <= 0 && m.timeSeconds >= 1 && t > s) return true;
    return k >= 1 && m.timeSeconds <= 0 && n == k;
}

std::string savedLevelKey(std::string_view text) {
    // "scene" + text names levels 2 to 34 by the same number; anything else is level 1.
    const int level = parseStoredLevel(text).value_or(1);
    return prefs::savedLevel(level >= 2 && level <= 34 ? level : 1);
}
}  // namespace game::battle
