/*
 * Looks up a level's wave settings in a fixed table, where the position of a row stands for the
 * level number, and returns nothing for a level outside it.
 */
#include "game/battle/level_table.hpp"

#include <array>

namespace game::battle {
namespace {
struct Row {
    int startEnemyCount;
    float spawnWait;
    int waveWait;
    int extraEnemiesPerWave;
};

constexpr std::array<Row, 25> rows{{
    {4, 10.0f, 6, 1}, {5, 9.0f, 6, 1},  {6, 8.0f, 6, 1},   {7, 7.0f, 6, 1},  {8, 6.0f, 5, 1},
    {9, 5.0f, 5, 1},  {10, 4.0f, 4, 2}, {10, 3.8f, 4, 2},  {10, 3.6f, 4, 2}, {10, 3.4f, 4, 2},
    {11, 3.2f, 3, 2}, {12, 3.0f, 3, 2}, {13, 2.85f, 3, 2}, {14, 2.7f, 3, 2}, {15, 2.55f, 3, 2},
    {16, 2.4f, 3, 2}, {17, 2.3f, 3, 2}, {18, 2.2f, 2, 2},  {19, 2.1f, 2, 2}, {20, 2.0f, 2, 2},
    {21, 1.8f, 2, 2}, {22, 1.6f, 2, 2}, {23, 1.4f, 2, 2},  {24, 1.2f, 1, 2}, {25, 1.0f, 1, 2},
}};
}  // namespace

std::optional<EnemySpawnProperties> levelTableRow(int level) {
    if (level < 1 || level > static_cast<int>(rows.size())) return std::nullopt;
    const Row& r = rows[static_cast<std::size_t>(level - 1)];
    // The start wait of 1 s and the random points are the same for all levels, so the rows leave
    // them out.
    return EnemySpawnProperties{r.startEnemyCount, r.spawnWait, r.waveWait, 1, r.extraEnemiesPerWave, true};
}
}  // namespace game::battle
