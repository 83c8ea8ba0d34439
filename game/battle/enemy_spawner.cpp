/*
 * Spawns groups of three enemies at tagged points, in waves whose size changes by a fixed step.
 * Creation collects the points and reads the stored level; the first active frame then replaces
 * the scene's wave values with the level's table row, if there is one, and starts the wave
 * routine. The routine and the group placement share the index of the current point, which is
 * chosen after a group is placed and so applies to the next one.
 */
#include "game/battle/enemy_spawner.hpp"

#include "game/common/battle_events.hpp"
#include "game/battle/level_table.hpp"
#include "game/common/level_number.hpp"
#include "game/common/pref_keys.hpp"
#include "game/common/random.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
void EnemySpawner::describe(engine::Registry& registry) {
    registry.add<EnemySpawner>("EnemySpawner")
        .field("enemy", &EnemySpawner::enemy)
        .field("enemy2", &EnemySpawner::enemy2)
        .field("enemy3", &EnemySpawner::enemy3)
        .field("startEnemyCount", &EnemySpawner::startEnemyCount)
        .field("spawnWait", &EnemySpawner::spawnWait)
        .field("waveWait", &EnemySpawner::waveWait)
        .field("startWait", &EnemySpawner::startWait)
        .field("extraEnemiesPerWave", &EnemySpawner::extraEnemiesPerWave)
        .field("randomSpawnPositions", &EnemySpawner::randomSpawnPositions);
}

void EnemySpawner::onCreate() {
    auto& objects = engine().objects();
    enemyParent = objects.create("Enemies");
    spawnObjects.clear();
    for (engine::SceneObject* o : objects.findAllWithTag(tags::enemySpawnPosition))
        spawnObjects.emplace_back(o);
    // Text that names no level reads as 0: the scene's own wave values.
    nextLevell = parseStoredLevel(engine().preferences().getString(prefs::currentLevel)).value_or(0);
}

void EnemySpawner::onFirstActive() {
    SetEnemySpawnPropertiesForCurrentLevel();
    currentSpawnPosition = 0;
    startRoutine(SpawnWaves());
}

void EnemySpawner::SetEnemySpawnPropertiesForCurrentLevel() {
    const auto row = levelTableRow(nextLevell);
    // No row, as for level 26, leaves the values loaded from the scene untouched.
    if (!row) return;
    startEnemyCount = row->startEnemyCount;
    spawnWait = row->spawnWait;
    waveWait = row->waveWait;
    startWait = row->startWait;
    extraEnemiesPerWave = row->extraEnemiesPerWave;
    randomSpawnPositions = row->randomSpawnPositions;
}

engine::Routine EnemySpawner::SpawnWaves() {
    co_await engine::seconds(static_cast<float>(startWait));
    for (;;) {
        for (int i = 0; i < startEnemyCount; ++i) {
            spawnGroup();
            if (randomSpawnPositions)
                currentSpawnPosition = random::index(static_cast<int>(spawnObjects.size()));
            co_await engine::seconds(spawnWait);
        }
        // In fixed order the point moves on once per wave, not per group: three points give 0, 1,
        // 2, 0. The check for an empty list keeps the modulo from dividing by zero.
        if (!randomSpawnPositions && !spawnObjects.empty())
            currentSpawnPosition = (currentSpawnPosition + 1) % static_cast<int>(spawnObjects.size());
        // The field itself grows, so level 1 runs waves of 4, 5, 6 groups. The last group's spawn
        // wait has already passed here, so waves lie 10 + 6 = 16 s apart there.
        startEnemyCount += extraEnemiesPerWave;
        co_await engine::seconds(static_cast<float>(waveWait));
    }
}

void EnemySpawner::spawnGroup() {
    const engine::SceneObject* point = spawnObjects.at(static_cast<std::size_t>(currentSpawnPosition)).get();
    if (!point) return;  // a spawn point removed during the battle places nothing
    const engine::Vec3 at = point->position();
    const engine::Quat turn = point->rotation();
    for (const engine::TemplateRef* t : {&enemy, &enemy2, &enemy3})
        engine().place(*t, at, turn, enemyParent.get());
    BattleEvents::emit("enemy group spawned",
                       {{"spawnPoint", currentSpawnPosition}, {"x", at.x}, {"z", at.z}});
}
}  // namespace game::battle
