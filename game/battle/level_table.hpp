#pragma once
// The wave settings of campaign levels 1 to 25; other levels keep the spawner's scene values.
#include <optional>

namespace game::battle {
struct EnemySpawnProperties {
    int startEnemyCount = 0;
    float spawnWait = 0;
    int waveWait = 0;
    int startWait = 0;
    int extraEnemiesPerWave = 0;
    bool randomSpawnPositions = false;
};

std::optional<EnemySpawnProperties> levelTableRow(int level);
}  // namespace game::battle
