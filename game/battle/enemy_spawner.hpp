#pragma once
// The computer's army: groups of three enemies at the spawn points, wave after wave.
#include <vector>

#include "engine/core/engine.hpp"

namespace game::battle {
class EnemySpawner : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::TemplateRef enemy, enemy2, enemy3;
    int startEnemyCount = 0;
    float spawnWait = 0;
    int waveWait = 0;
    int startWait = 0;
    int extraEnemiesPerWave = 0;
    bool randomSpawnPositions = false;

    engine::ObjRef enemyParent;
    std::vector<engine::ObjRef> spawnObjects;
    int currentSpawnPosition = 0;
    int nextLevell = 0;

    void onCreate() override;
    void onFirstActive() override;

    void SetEnemySpawnPropertiesForCurrentLevel();
    engine::Routine SpawnWaves();

  private:
    void spawnGroup();
};
}  // namespace game::battle
