#pragma once
// The level's mission and the rules that end a campaign battle.
#include <string>
#include <string_view>

namespace game::battle {
struct Mission {
    bool destroyCastle = false;
    int killEnemies = 0;  // 0 or less: no kill goal
    int timeSeconds = 0;  // 0 or less: no time goal
};

std::string missionText(const Mission& mission);

bool defeatReached(float playerCastleStrength);
// The kill goal alone fires on equality only; with a time goal it needs at least the kills.
bool victoryReached(const Mission& mission, float enemyCastleStrength, int enemiesKilled,
                    float runningSeconds);

// The "SavedLevel" key of a won battle from the text stored under "CurrentLevel".
std::string savedLevelKey(std::string_view currentLevelText);
}  // namespace game::battle
