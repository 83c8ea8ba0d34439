// The shipped battle scene "scene1", headless: what the battle's behaviours look up is there,
// the battle waits behind its start panel, and the waves of the chosen level come.
#include <gtest/gtest.h>

#include "tests/battle/battle_world.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/manager.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/tags.hpp"

namespace {

class BattleScene : public ::testing::Test, public battle_e2e::ShippedWorld {
protected:
    void load(int level) {
        world.prefs().setString("CurrentLevel", std::to_string(level));
        world.engine().loadSceneNow("scene1");
        world.step();
    }
};

TEST_F(BattleScene, EverythingTheBattleLooksUpIsThere) {
    load(1);
    for (const char* name :
         {"Manager", "Start panel", "Mission", "Mission text", "Character panel", "Character buttons",
          "Character buttons2", "gold text", "added gold text", "gold warning", "Loading bar", "Bomb button",
          "Bomb range", "Character selection button", "target", "Show/hide units", "Show/hide minimap",
          "Amount of units label", "Player castle strength text", "Player castle strength bar",
          "Enemy castle strength text", "Enemy castle strength bar", "Minimap camera", "Minimap view",
          "Game panel", "Game over panel", "Victory panel"})
        EXPECT_NE(game::findNamed(world.objects(), name), nullptr) << name;
    EXPECT_GE(world.objects().countWithTag(game::tags::playerCastle), 3u);
    EXPECT_GE(world.objects().countWithTag(game::tags::enemyCastle), 3u);
    EXPECT_EQ(world.objects().countWithTag(game::tags::battleGround), 1u);
    EXPECT_GE(world.objects().countWithTag(game::tags::enemySpawnPosition), 1u);
    EXPECT_EQ(world.objects().findIncludingInactive("Mobile"), nullptr);  // desktop layout
    const auto& troops = world.find("Manager").get<game::battle::CharacterManager>()->troops;
    EXPECT_GE(troops.size(), 6u);
}

TEST_F(BattleScene, WaitsBehindTheStartPanelThenLevelOneSendsItsFirstGroup) {
    load(1);
    world.stepSeconds(5);
    EXPECT_EQ(world.engine().timeScale(), 0);
    EXPECT_EQ(world.objects().countWithTag(game::tags::enemy), 0u);
    world.find("Manager").get<game::battle::Manager>()->startGame();
    world.stepSeconds(1.1f);
    EXPECT_EQ(world.objects().countWithTag(game::tags::enemy), 3u);
    EXPECT_EQ(game::battle::CharacterManager::gold, 600);
}
}  // namespace

#include "engine/ui/layout_rect.hpp"
#include "game/battle/touch_layout.hpp"

namespace {
engine::Vec2 centreOf(engine::testing::TestWorld& world, const char* name) {
    return world.find(name).get<engine::ui::LayoutRect>()->screenRect().center();
}

TEST_F(BattleScene, TheStartButtonStartsTheBattleAndTheTroopButtonsAppear) {
    load(1);
    world.tap(centreOf(world, "Start button"));
    EXPECT_EQ(world.engine().timeScale(), 1);
    world.stepSeconds(1.0f);
    EXPECT_FALSE(world.objects().findIncludingInactive("Start panel")->activeSelf());
    EXPECT_TRUE(world.find("Game panel").activeSelf());
    const auto& troops = world.find("Manager").get<game::battle::CharacterManager>()->troops;
    ASSERT_TRUE(troops[0].button);
    EXPECT_TRUE(troops[0].button->activeInHierarchy());
    // Choosing a troop goes through its button.
    const engine::Vec2 second = troops[1].button->get<engine::ui::LayoutRect>()->screenRect().center();
    world.tap(second);
    EXPECT_EQ(world.find("Manager").get<game::battle::CharacterManager>()->selectedUnit, 1);
}

TEST_F(BattleScene, TheTouchLayoutIsThereOnlyWhenAskedFor) {
    game::battle::installBattleSystems(world.engine(), true);
    load(1);
    ASSERT_NE(world.objects().find("Mobile"), nullptr);
    EXPECT_NE(world.objects().findIncludingInactive("Deploy units button"), nullptr);
    world.stepSeconds(0.5f);
    EXPECT_FALSE(world.objects().findIncludingInactive("Buttons")->activeSelf());  // behind the start panel
    game::battle::installBattleSystems(world.engine(), false);
    load(1);
    EXPECT_EQ(world.objects().find("Mobile"), nullptr);
}
}  // namespace
