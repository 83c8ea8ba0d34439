#pragma once
// What a played battle came to, as a line for people and as one JSON line.
#include <nlohmann/json.hpp>
#include <string>

namespace game::battle {
struct BattleSummary {
    std::string result = "unfinished";  // "victory", "defeat" or "unfinished" (time bound reached)
    int level = 0;
    float battleSeconds = 0;
    int kills = 0;
    int troopsPlaced = 0;
    int bombs = 0;
    int gold = 0;
    float playerCastle = 0, playerCastleStart = 0;
    float enemyCastle = 0, enemyCastleStart = 0;
    int playerUnits = 0, enemyUnits = 0;

    nlohmann::json toJson() const;
    std::string toText() const;
    // The short line printed every 10 s of battle time.
    std::string progressLine() const;
};
}  // namespace game::battle
