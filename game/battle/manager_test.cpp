/*
 * Drives the battle manager through a small scene and checks the pause, the goals, the end panels,
 * the stored win, the labels and the minimap. The fixture creates the castles and stores level 17
 * before the manager's scene is set up, because the manager reads the level on creation and the
 * full strengths on its first active frame. Most tests then call start() and change lives, kills
 * or flags directly; the manager reacts to such changes in the next step.
 */
#include "game/battle/manager.hpp"

#include <gtest/gtest.h>

#include "game/battle/test_scene.hpp"
#include "game/common/ad_requests.hpp"
#include "game/common/settings_menu.hpp"

namespace game::battle {
namespace {
using testing::BattleWorld;

class ManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.castlePart("Player keep", tags::playerCastle, 300);
        world.castlePart("Player tower", tags::playerCastle, 200);
        world.castlePart("Enemy keep", tags::enemyCastle, 400);
        world.world.prefs().setString("CurrentLevel", "17");  // as the level select stores it
        world.managerScene();
    }
    Manager& manager() { return world.manager(); }
    void start(int killGoal = 0, int timeGoal = 0, bool destroy = false) {
        manager().killEnemies = killGoal;
        manager().timeSeconds = timeGoal;
        manager().destroyCastle = destroy;
        // This step lets onFirstActive() run first. Coming after startGame(), it would stop time
        // again and show the start panel.
        world.world.step();
        manager().startGame();
    }
    BattleWorld world;
};

TEST_F(ManagerTest, WaitsPausedBehindTheStartPanelWithFreshSharedState) {
    // Values as an earlier battle could leave them; the first active frame has to clear them.
    Manager::gameOver = Manager::victory = true;
    Manager::enemiesKilled = 7;
    world.world.step(30);
    EXPECT_EQ(world.engine().timeScale(), 0);
    EXPECT_TRUE(world.objects().findIncludingInactive("Start panel")->activeSelf());
    EXPECT_FALSE(world.objects().findIncludingInactive("Game panel")->activeSelf());
    EXPECT_FALSE(Manager::gameOver || Manager::victory);
    EXPECT_EQ(Manager::enemiesKilled, 0);
    EXPECT_EQ(manager().time, 0);  // no time goal can be met before the start
    // The two player parts together: 300 + 200.
    EXPECT_EQ(manager().playerCastleStrengthStart, 500);
    EXPECT_EQ(manager().enemyCastleStrengthStart, 400);
}

TEST_F(ManagerTest, CastleStrengthCountsStandingPartsOnly) {
    start();
    // Counting the negative lives would give 250 instead of 300.
    world.objects().find("Player tower")->get<Castle>()->lives = -50;
    manager().GetCastleStrength();
    EXPECT_EQ(manager().playerCastleStrength, 300);
    EXPECT_EQ(manager().enemyCastleStrength, 400);
}

TEST_F(ManagerTest, KillGoalFiresOnEqualityOnlyAndTwoKillsInOneFrameJumpOverIt) {
    start(10);
    Manager::enemiesKilled = 9;
    world.world.step();
    // No tick sees the count at 10, so the goal stays unmet until the count is set to exactly 10
    // below.
    Manager::enemiesKilled = 11;  // two deaths between two ticks
    world.world.step(5);
    EXPECT_FALSE(Manager::victory);
    EXPECT_EQ(world.engine().timeScale(), 1);

    Manager::enemiesKilled = 10;
    world.world.step();
    EXPECT_TRUE(Manager::victory);
    EXPECT_EQ(world.engine().timeScale(), 0);
    EXPECT_TRUE(world.objects().findIncludingInactive("Victory panel")->activeSelf());
}

TEST_F(ManagerTest, TimeGoalCountsRunningTimeOnly) {
    start(0, 2);
    // Half of the two-second goal is played before the surrender; the five seconds after it must
    // add nothing.
    world.world.stepSeconds(1.0f);
    manager().surrender();  // time stands still, so the goal cannot be reached any more
    world.world.stepSeconds(5.0f);
    EXPECT_FALSE(Manager::victory);
    EXPECT_NEAR(manager().time, 1.0f, 0.05f);
}

TEST_F(ManagerTest, SurrenderShowsTheGameOverPanelNextFrameAndAsksForOneAd) {
    start();
    // The counter is static and may already hold requests from other tests, so only the difference
    // is checked.
    const int adsBefore = AdRequests::requestCount();
    manager().surrender();
    // Surrender sets only the flag; the panel needs a tick.
    EXPECT_FALSE(world.objects().findIncludingInactive("Game over panel")->activeSelf());
    world.world.step();
    EXPECT_TRUE(world.objects().findIncludingInactive("Game over panel")->activeSelf());
    EXPECT_FALSE(world.objects().findIncludingInactive("Game panel")->activeSelf());
    // The defeat flag is still set during these ticks, but the open panel keeps a second request
    // from being sent.
    world.world.step(20);
    EXPECT_EQ(AdRequests::requestCount(), adsBefore + 1);
}

TEST_F(ManagerTest, DestroyingTheEnemyCastleWinsOnlyWithTheDestroyGoal) {
    // Called without arguments, start() leaves all three goals off, so an enemy strength of 0 is
    // measured but does not win.
    start();
    world.objects().find("Enemy keep")->get<Castle>()->lives = 0;
    world.world.step(3);
    EXPECT_FALSE(Manager::victory);
    EXPECT_TRUE(Manager::gameOver == false);
    EXPECT_EQ(manager().enemyCastleStrength, 0);
}

TEST_F(ManagerTest, LosingThePlayerCastleIsDefeat) {
    start(0, 0, true);
    // Both parts have to fall, since one still standing would keep the strength above zero.
    for (const char* part : {"Player keep", "Player tower"})
        world.objects().find(part)->get<Castle>()->lives = 0;
    world.world.step(2);
    EXPECT_TRUE(Manager::gameOver);
    EXPECT_EQ(world.engine().timeScale(), 0);
}

TEST_F(ManagerTest, AWinIsRecordedOnceUnderTheLevelTheBattleWasStartedWith) {
    start(0, 0, true);
    // Another copy of the game on the same profile starts level 2 meanwhile.
    world.world.prefs().setString("CurrentLevel", "2");
    world.objects().find("Enemy keep")->get<Castle>()->lives = 0;
    world.world.step(2);
    EXPECT_TRUE(Manager::victory);
    // The win goes to level 17, read when the manager was created, although the stored level has
    // since become 2.
    EXPECT_EQ(world.world.prefs().getInt("SavedLevel17"), 1);
    EXPECT_FALSE(world.world.prefs().hasKey("SavedLevel2"));
    EXPECT_EQ(manager().currentLevel, "scene17");
    // A win writes 1, so a 5 that survives further ticks proves there was no second write.
    world.world.prefs().setInt("SavedLevel17", 5);
    world.world.step(5);
    EXPECT_EQ(world.world.prefs().getInt("SavedLevel17"), 5);  // written once, guarded by the panel
}

TEST(ManagerLabels, UnitCountText) {
    EXPECT_EQ(Manager::unitsText(3, 12), "Player Units: 3             Enemy Units: 12");
}
TEST_F(ManagerTest, TheStartPanelFadesOutThenTheGamePanelShows) {
    auto& startPanel = *world.objects().findIncludingInactive("Start panel");
    auto& group = startPanel.add<engine::ui::GroupOpacity>();
    // At speed 2 the opacity is down to 1 - 0.25 * 2 = 0.5 after the first stretch and reaches
    // zero at 0.5 s. The second stretch ends at 0.6 s, which leaves time for the tick that swaps
    // the panels.
    manager().fadespeed = 2;
    start();
    world.world.stepSeconds(0.25f);
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    EXPECT_TRUE(startPanel.activeSelf());
    world.world.stepSeconds(0.35f);
    EXPECT_FALSE(startPanel.activeSelf());
    EXPECT_TRUE(world.objects().findIncludingInactive("Game panel")->activeSelf());
    EXPECT_FALSE(manager().fading);
}

TEST_F(ManagerTest, LabelsShowStrengthsMissionAndUnitCounts) {
    for (const char* name :
         {"Player castle strength text", "Enemy castle strength text", "Amount of units label"})
        world.objects().findIncludingInactive(name)->add<engine::ui::Label>();
    // The label must exist before the first step, because the mission text is written only once,
    // on the first active frame. The kill goal below is set ahead of that step for the same
    // reason.
    auto& missionText =
        world.objects().create("Mission text", world.objects().findIncludingInactive("Mission"));
    missionText.add<engine::ui::Label>();
    auto& bar = world.objects().findIncludingInactive("Player castle strength bar")->add<engine::ui::Image>();
    manager().killEnemies = 5;
    world.world.step();
    manager().startGame();
    // The strength becomes 300 + 124.9 = 424.9: the text cuts it to 424, while the bar keeps the
    // fraction.
    world.objects().find("Player tower")->get<Castle>()->lives = 124.9f;
    world.world.step();
    const auto text = [&](const char* name) {
        return world.objects().findIncludingInactive(name)->get<engine::ui::Label>()->text;
    };
    EXPECT_EQ(text("Player castle strength text"), "424");
    EXPECT_EQ(text("Enemy castle strength text"), "400");
    EXPECT_NEAR(bar.fillFraction, 424.9f / 500.0f, 1e-4f);
    EXPECT_EQ(missionText.get<engine::ui::Label>()->text, "Kill 5 enemies.");
    // There are no units in this scene, yet the label is written, because the counts remembered at
    // the start match no real count.
    EXPECT_EQ(text("Amount of units label"), "Player Units: 0             Enemy Units: 0");
}

TEST_F(ManagerTest, ShowHideButtonsWriteTheirSigns) {
    // The label sits on a child of the button, and the sign has to reach it there.
    auto& unitsSign = world.objects().create("sign", world.objects().findIncludingInactive("Show/hide units"));
    unitsSign.add<engine::ui::Label>();
    auto& mapSign = world.objects().create("sign", world.objects().findIncludingInactive("Show/hide minimap"));
    mapSign.add<engine::ui::Label>();
    start();
    // The character panel starts out visible, so the first press hides it and offers "+".
    manager().showHideUnits();
    EXPECT_EQ(unitsSign.get<engine::ui::Label>()->text, "+");
    manager().showHideUnits();
    EXPECT_EQ(unitsSign.get<engine::ui::Label>()->text, "-");
    manager().showHideMinimap();  // hidden before: "-"
    EXPECT_EQ(mapSign.get<engine::ui::Label>()->text, "-");
    EXPECT_TRUE(manager().showMinimap);
    manager().showHideMinimap();
    EXPECT_EQ(mapSign.get<engine::ui::Label>()->text, "+");
}
TEST_F(ManagerTest, MinimapShowsOnlyWhenWantedAndNoPanelOrSettingsMenuCoversIt) {
    auto& map = world.object("Minimap view");
    manager().Minimap = &map;
    auto& settings = world.object("Settings menu content");
    SettingsMenu::settingsMenu = &settings;
    // The start panel gets no opacity group here, so it goes away in the first tick after the
    // start. The fade runs before the minimap update in that tick, so the first case can already
    // show the map.
    start();
    struct Case {
        bool wanted, settingsShown, victory;
        bool shown;
    };
    // The order matters: the last case opens the game-over panel, which stays open and would cover
    // the map in any case after it.
    const Case cases[] = {
        {true, false, false, true},
        {false, false, false, false},
        {true, true, false, false},
        {true, false, true, false},
    };
    for (const Case& c : cases) {
        manager().showMinimap = c.wanted;
        settings.setActive(c.settingsShown);
        if (c.victory) manager().surrender();  // shows the game-over panel
        world.world.step();
        EXPECT_EQ(map.activeSelf(), c.shown) << c.wanted << c.settingsShown << c.victory;
    }
}
}  // namespace
}  // namespace game::battle
