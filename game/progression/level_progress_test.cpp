// The level progress store as the level select shows it: lock covers by won levels, the
// world/level lock table and its lock images, and loading a level.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"
#include "game/battle/test_scene.hpp"
#include "game/common/ad_requests.hpp"
#include "game/progression/level_select_script.hpp"
#include "game/progression/lock_level.hpp"
#include "game/progression/menu_level_lock.hpp"
#include "game/progression/progression_types.hpp"

namespace game::progression {
namespace {
// The level select's covers, lock2 ... as "Cover 2" to "Cover 25", each set in the display.
MenuLevelLock& levelSelect(engine::testing::TestWorld& world) {
    // The covers start active, which reads as locked. Nothing is opened here: the caller has to
    // step the world before the display can have hidden any cover.
    auto& display = world.objects().create("Level locks").add<MenuLevelLock>();
    for (int level = 2; level <= 25; ++level)
        display.cover(level) = world.objects().create("Cover " + std::to_string(level));
    return display;
}

// Level 1 has no cover, so it counts as open from the outset. The search includes inactive objects
// because an opened level is precisely one whose cover was switched off. It needs the covers made
// by levelSelect, since the result of the search is used without a check.
std::set<int> openLevels(engine::testing::TestWorld& world) {
    std::set<int> open{1};
    for (int level = 2; level <= 25; ++level)
        if (!world.objects().findIncludingInactive("Cover " + std::to_string(level))->activeSelf())
            open.insert(level);
    return open;
}

TEST(MenuLevelLock, CoversFollowTheWonLevels) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        std::set<int> open;
    };
    // Cover n follows the key of level n - 1 and nothing earlier: with keys 17 and 24 set, covers
    // 18 and 25 go while 2 to 17 stay, although no win is stored for the levels leading up to 17.
    const Case cases[] = {
        {"fresh install", {}, {1}},
        {"level 5 won", {{"SavedLevel5", 1}}, {1, 6}},
        {"each cover reads the level before alone", {{"SavedLevel17", 1}, {"SavedLevel24", 1}}, {1, 18, 25}},
        {"level 25 opens nothing", {{"SavedLevel25", 1}}, {1}},
        {"only the exact value 1 opens", {{"SavedLevel3", 2}, {"SavedLevel4", -1}}, {1}},
        {"levels beyond 25 have no cover", {{"SavedLevel30", 1}, {"SavedLevel26", 1}}, {1}},
        {"a chain of wins", {{"SavedLevel1", 1}, {"SavedLevel2", 1}, {"SavedLevel3", 1}}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps one row's stored wins from opening covers in the next.
        engine::testing::TestWorld world(registerProgressionTypes);
        for (const auto& [key, value] : c.stored) world.prefs().setInt(key, value);
        levelSelect(world);
        world.step(2);
        EXPECT_EQ(openLevels(world), c.open) << c.what;
    }
}

TEST(MenuLevelLock, AWinShowsAtTheNextStartOfTheLevelSelect) {
    // The battle records the win through its own manager; the level select reads the same store.
    battle::testing::BattleWorld battle([](engine::Registry& r) {
        battle::testing::registerAll(r);
        registerProgressionTypes(r);
    });
    engine::testing::TestWorld& world = battle.world;
    // Plays one won battle from start to finish in the shared world. The screen before it is
    // cleared first and the battle afterwards, while the store is left alone, so wins add up over
    // repeated calls.
    const auto winLevel = [&](const char* level) {
        world.objects().removeAllExceptKept();
        world.prefs().setString("CurrentLevel", level);
        battle.castlePart("Player keep", tags::playerCastle, 300);
        battle.castlePart("Enemy keep", tags::enemyCastle, 300);
        battle.managerScene().get<battle::Manager>()->destroyCastle = true;
        // The battle runs a step with both castles standing before the enemy's falls, so the win
        // comes from a change during play and not from the starting state.
        world.step();
        world.objects().findIncludingInactive("Enemy keep")->get<battle::Castle>()->lives = 0;
        world.step(3);
        // A failed assertion leaves only this lambda, not the test: the clearing below is then
        // skipped and the caller carries on.
        ASSERT_TRUE(battle::Manager::victory);
        world.objects().removeAllExceptKept();
        // One more step after the removal, before the caller builds covers under the same names
        // again; openLevels finds them by name and must not meet old ones.
        world.step();
    };

    levelSelect(world);
    world.step();
    EXPECT_EQ(openLevels(world), (std::set<int>{1}));
    winLevel("5");
    levelSelect(world);
    world.step();
    EXPECT_EQ(openLevels(world), (std::set<int>{1, 6}));

    // While the level select runs, a change of the store shows nothing until its next start.
    world.prefs().setInt("SavedLevel9", 1);
    world.step();
    EXPECT_EQ(openLevels(world), (std::set<int>{1, 6}));

    winLevel("5");  // again: the key stays 1
    EXPECT_EQ(world.prefs().getInt("SavedLevel5"), 1);
    levelSelect(world);
    world.step();
    // Level 10 opens now because SavedLevel9, written while the previous level select was running,
    // is read at this start. Winning level 5 again adds nothing new.
    EXPECT_EQ(openLevels(world), (std::set<int>{1, 6, 10}));
}

TEST(LockLevel, SeedsEveryMissingWorldLevelKeyAndKeepsTheRestOfTheStore) {
    engine::testing::TestWorld world(registerProgressionTypes);
    auto& prefs = world.prefs();
    // Set to 1 before the seeding, so a seeder that overwrote existing keys would turn it to 0 and
    // fail the check in the loop below.
    prefs.setInt("scene2:7", 1);
    prefs.setInt("SavedLevel3", 1);
    prefs.setInt("gems", 40);
    prefs.setInt("unit2", 1);
    prefs.setString("CurrentLevel", "4");
    world.objects().create("Seeder").add<LockLevel>();
    world.step();

    // All 76 keys, scene1:2 to scene4:20.
    for (int w = 1; w <= 4; ++w)
        for (int l = 2; l <= 20; ++l) {
            const std::string key = "scene" + std::to_string(w) + ":" + std::to_string(l);
            // Presence is tested apart from the value, since reading 0 would not by itself prove
            // that the key had been written.
            ASSERT_TRUE(prefs.hasKey(key)) << key;
            EXPECT_EQ(prefs.getInt(key), key == "scene2:7" ? 1 : 0) << key;
        }
    // Neighbours just outside each end of both ranges, and a zero-padded spelling of a key that
    // does exist.
    for (const char* outside : {"scene1:1", "scene1:21", "scene5:2", "scene0:2", "scene01:2"})
        EXPECT_FALSE(prefs.hasKey(outside)) << outside;
    // The progress the other screens keep in the same store survives a start of the level select.
    EXPECT_EQ(prefs.getInt("SavedLevel3"), 1);
    EXPECT_EQ(prefs.getInt("gems"), 40);
    EXPECT_EQ(prefs.getInt("unit2"), 1);
    EXPECT_EQ(prefs.getString("CurrentLevel"), "4");
}

TEST(LevelSelectScript, HidesTheLockImagesOfOpenLevelsOfWorldOne) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        std::set<int> hidden;
    };
    // In the last row scene1:6 holds 2, which is not the opening value, and scene1:1 holds 1 but
    // lies outside the levels that are looked at, so lock6 and lock1 both stay visible.
    const Case cases[] = {
        {"fresh store", {}, {}},
        {"open levels of world 1", {{"scene1:12", 1}, {"scene1:2", 1}, {"scene1:20", 1}}, {2, 12, 20}},
        {"other worlds and other values", {{"scene2:5", 1}, {"scene1:6", 2}, {"scene1:1", 1}}, {}},
    };
    for (const Case& c : cases) {
        engine::testing::TestWorld world(registerProgressionTypes);
        for (const auto& [key, value] : c.stored) world.prefs().setInt(key, value);
        for (int i = 1; i <= 20; ++i) world.objects().create("lock" + std::to_string(i));
        auto& scene = world.objects().create("Level select");
        // The seeder shares the object with the script and runs in the same step, so this also
        // shows that filling in missing keys with 0 does not close a level stored as 1.
        scene.add<LockLevel>();
        auto& script = scene.add<LevelSelectScript>();
        world.step();
        EXPECT_EQ(script.worldIndex, 1);
        std::set<int> hidden;
        for (int i = 1; i <= 20; ++i)
            if (!world.objects().findIncludingInactive("lock" + std::to_string(i))->activeSelf())
                hidden.insert(i);
        EXPECT_EQ(hidden, c.hidden) << c.what;
    }
}

TEST(LevelSelectScript, SelectlevelAsksForOneAdAndLoadsTheLevelScene) {
    // Declared before the world so that it is destroyed after it; the content folder is then there
    // for as long as the world may read from it.
    engine::testing::TempAssets assets;
    assets.write("scenes/scene1.json", R"({"objects": [{"name": "Battle"}]})");
    assets.write("build.json", R"({"scenes": ["scene1"]})");
    engine::testing::TestWorld world(registerProgressionTypes, {.assetsDir = assets.dir()});
    auto& script = world.objects().create("Level select").add<LevelSelectScript>();
    world.step();
    // The count is a running total shared by the whole program, so the test compares against its
    // value beforehand instead of expecting 1.
    const int ads = AdRequests::requestCount();
    script.Selectlevel("1");
    EXPECT_EQ(AdRequests::requestCount(), ads + 1);
    world.step();
    EXPECT_EQ(world.engine().activeSceneName(), "scene1");
    // Only the scene's content file names this object, so finding it shows that the content was
    // loaded and not just the active scene's name changed.
    EXPECT_NE(world.objects().find("Battle"), nullptr);
}
}  // namespace
}  // namespace game::progression
