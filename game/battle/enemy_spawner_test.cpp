/*
 * Checks the level table and the spawner's timing and choice of points in a small battle world
 * stepped at 1/100 s. A recorder stores the level and creates the points before it adds the
 * spawner, which reads both on creation. It then steps the world and notes when and where each
 * group arrives, and the tests compare these lists with gaps worked out by hand.
 */
#include "game/battle/enemy_spawner.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/level_table.hpp"
#include "game/battle/test_scene.hpp"

namespace game::battle {
namespace {
using testing::BattleWorld;

// Records the game time at which each group of three arrives, and where.
class WaveRecorder {
  public:
    EnemySpawner& spawner(int level, int spawnPoints = 1) {
        world.world.prefs().setString("CurrentLevel", std::to_string(level));
        // Points lie 10 units apart on x, so that run() can tell from a position which point was
        // used: x = 20 is point 2.
        for (int i = 0; i < spawnPoints; ++i)
            world.object("spawn " + std::to_string(i), {10.0f * static_cast<float>(i), 0, 50},
                         tags::enemySpawnPosition);
        auto& s = world.object("Spawner").add<EnemySpawner>();
        s.enemy = world.emptyTemplate("Orc");
        s.enemy2 = world.emptyTemplate("Troll");
        s.enemy3 = world.emptyTemplate("Goblin");
        return s;
    }
    // Steps `seconds` of game time at 1/100 s frames, noting every new group.
    void run(float seconds) {
        // Rounded, because the float product can land just below a whole number and truncation
        // would then drop a frame.
        const int frames = static_cast<int>(std::lround(seconds * 100));
        for (int f = 0; f < frames; ++f) {
            world.engine().step(0.01f);
            const std::size_t placed = world.objects().find("Enemies")->children().size();
            // A group adds three children at one spot, so reading the first of each three is
            // enough. The loop also copes with several groups arriving in one frame.
            while (seen < placed) {
                const engine::SceneObject* last = world.objects().find("Enemies")->children()[seen];
                times.push_back(static_cast<float>(world.engine().time().time));
                points.push_back(static_cast<int>(std::lround(last->position().x / 10)));
                seen += 3;
            }
        }
    }
    // Waits wake on the first frame at or after their time, so each may end a frame late.
    void expectGaps(const std::vector<float>& expected) const {
        ASSERT_GE(times.size(), expected.size());
        float previous = 0;
        // The first gap is measured from time 0, so it is the start delay.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(times[i] - previous, expected[i], 0.025f) << "group " << i;
            previous = times[i];
        }
    }
    BattleWorld world;
    std::vector<float> times;
    std::vector<int> points;
    std::size_t seen = 0;
};

class SpawnerTest : public ::testing::Test, public WaveRecorder {};

TEST(LevelTable, RowsAndTheLevelsOutsideIt) {
    const auto one = levelTableRow(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->startEnemyCount, 4);
    EXPECT_EQ(one->spawnWait, 10.0f);
    EXPECT_EQ(one->waveWait, 6);
    EXPECT_EQ(one->startWait, 1);
    EXPECT_EQ(one->extraEnemiesPerWave, 1);
    EXPECT_TRUE(one->randomSpawnPositions);
    EXPECT_EQ(levelTableRow(8)->spawnWait, 3.8f);
    EXPECT_EQ(levelTableRow(13)->spawnWait, 2.85f);
    EXPECT_EQ(levelTableRow(25)->startEnemyCount, 25);
    EXPECT_FALSE(levelTableRow(0));
    EXPECT_FALSE(levelTableRow(26));
}

TEST_F(SpawnerTest, LevelOneFourGroupsTenSecondsApartThenFiveSixteenSecondsLater) {
    spawner(1);
    run(110);
    // Start wait 1, three gaps of 10 within the wave of four, then 10 + 6 = 16 to the next wave;
    // its five groups give four gaps of 10 and another 16. The last arrival is due at 103 s,
    // inside the 110 s run.
    expectGaps({1, 10, 10, 10, 16, 10, 10, 10, 10, 16});
    EXPECT_EQ(world.objects().find("Enemies")->children().size(), 3 * times.size());
}

TEST_F(SpawnerTest, LevelTwentyFiveTwentyFiveGroupsASecondApartThenTwentySeven) {
    spawner(25);
    // The expected gaps add up to 55 s; the rest leaves room for waits that end a frame late.
    run(80);
    std::vector<float> gaps{1};
    gaps.insert(gaps.end(), 24, 1.0f);
    gaps.push_back(2);  // 1 s group wait plus 1 s wave wait after the 25th
    gaps.insert(gaps.end(), 26, 1.0f);
    gaps.push_back(2);  // the wave of 27 is over
    expectGaps(gaps);
}

TEST(SpawnerScene, LevelsOutsideTheTableKeepTheSceneValues) {
    // Two levels above the table and one below it. Each gets a fresh recorder, and with it a new
    // world and empty lists.
    for (int level : {26, 40, 0}) {
        WaveRecorder r;
        auto& times = r.times;
        EnemySpawner& s = r.spawner(level, 3);
        s.startEnemyCount = 2;
        s.spawnWait = 3;
        s.waveWait = 4;
        s.startWait = 5;
        s.extraEnemiesPerWave = 0;
        s.randomSpawnPositions = false;
        r.run(40);
        // 5, 8 | +3+4: 15, 18 | 25, 28 | 35, 38; one point per wave: 0, 1, 2, 0.
        ASSERT_EQ(times.size(), 8u) << "level " << level;
        r.expectGaps({5, 3, 7, 3, 7, 3, 7, 3});
        EXPECT_EQ(r.points, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0})) << "level " << level;
    }
}

TEST_F(SpawnerTest, TheStartDelayCountsFromTheStartOfRunningTime) {
    spawner(1);
    world.engine().setTimeScale(0);
    run(30);
    EXPECT_TRUE(times.empty());
    world.engine().setTimeScale(1);
    // Level 1 waits 1 s for the first group and 10 s more for the second, so 1.5 s of running time
    // holds exactly one.
    run(1.5f);
    ASSERT_EQ(times.size(), 1u);
}

TEST_F(SpawnerTest, TheFirstGroupComesFromPointZeroAndRandomPointsStayInRange) {
    spawner(25, 3);
    run(30);
    ASSERT_FALSE(points.empty());
    // The random point is drawn after a group is placed, so the first group still uses the initial
    // index 0.
    EXPECT_EQ(points.front(), 0);
    bool other = false;
    for (int p : points) {
        EXPECT_TRUE(p >= 0 && p <= 2);
        other = other || p != 0;
    }
    EXPECT_TRUE(other);  // 25 random draws among three points
}
}  // namespace
}  // namespace game::battle
