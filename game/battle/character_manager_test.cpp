/*
 * Tests the player's side of a battle: income, placing troops, the bomb, troop buttons and the
 * selection of own units. The fixture builds a small battle that waits at its start screen until a
 * test calls start(). Press rules are mostly checked by handing a made-up hit to handlePress,
 * without pointer or ray. The key, selection box and gold text tests run whole frames, so there
 * the order of steps inside tick counts. Gold and selection mode are static and are set on the
 * class.
 */
#include "game/battle/character_manager.hpp"

#include <gtest/gtest.h>

#include "game/battle/mobile.hpp"
#include "game/battle/test_scene.hpp"

namespace game::battle {
namespace {
using testing::BattleWorld;

class Deployment : public ::testing::Test {
  protected:
    // The two troops cost 100 and 150, and selectedUnit starts at 0, so a press places the
    // Spearman unless a test selects unit 1. The rock has no battle ground tag and serves as a
    // surface that takes no troops.
    void SetUp() override {
        world.castlePart("Player keep", tags::playerCastle, 300, {0, 0, -40});
        world.castlePart("Enemy keep", tags::enemyCastle, 300, {0, 0, 40});
        ground = &world.object("Sand", {0, 0, 0}, tags::battleGround);
        rock = &world.object("Rock");
        world.managerScene();
        auto& d = world.deployment();
        d.troops = {{world.unitTemplate("Spearman", tags::knight, 50), 100, {}, {}},
                    {world.unitTemplate("Knight", tags::knight, 80), 150, {}, {}}};
        d.button = world.emptyTemplate("Troop button");
        d.BombRange = 20;
        d.bombLoadingSpeed = 0.5f;
        world.world.step();
    }
    void start() { world.manager().startGame(); }
    CharacterManager& d() { return world.deployment(); }
    PointerHit hitOn(engine::SceneObject& o, engine::Vec3 at = {3, 0, 5}) { return {o, at, {0, 1, 0}}; }
    // Placed units become children of this object, so the count grows with each placement.
    std::size_t placed() { return world.objects().find("Characters")->children().size(); }
    bool warningShown() { return world.objects().findIncludingInactive("gold warning")->activeSelf(); }

    BattleWorld world;
    engine::SceneObject* ground = nullptr;
    engine::SceneObject* rock = nullptr;
};

// Income of 100 comes at 1, 6, 11 and 16 s of game time. The checks fall at 1.05, 1.80, 6.05 and
// 16.05 s, a little past the incomes, so that frame rounding does not decide the result.
TEST_F(Deployment, GoldStartsAt500ThenComesAfterOneSecondAndEveryFive) {
    EXPECT_EQ(CharacterManager::gold, 500);
    world.world.stepSeconds(10);  // start screen: game time stands still
    EXPECT_EQ(CharacterManager::gold, 500);
    start();
    world.world.stepSeconds(1.05f);
    EXPECT_EQ(CharacterManager::gold, 600);
    EXPECT_TRUE(world.objects().findIncludingInactive("added gold text")->activeSelf());
    world.world.stepSeconds(0.75f);
    EXPECT_FALSE(world.objects().findIncludingInactive("added gold text")->activeSelf());
    world.world.stepSeconds(4.25f);
    EXPECT_EQ(CharacterManager::gold, 700);
    world.world.stepSeconds(10);
    EXPECT_EQ(CharacterManager::gold, 900);
}

// The gold text follows the purse, however it changes (the game's income, a placement, a kill),
// back to an amount it showed before.
TEST_F(Deployment, TheGoldTextFollowsThePurse) {
    // The tick writes the text to the label in every frame, so a label added after the set-up step
    // is filled although the purse has not changed. The game is not started, so no income disturbs
    // the amounts.
    auto& label = world.objects().findIncludingInactive("gold text")->add<engine::ui::Label>();
    world.world.step();
    EXPECT_EQ(label.text, "Your Gold: 500");
    CharacterManager::gold = 35;
    world.world.step();
    EXPECT_EQ(label.text, "Your Gold: 35");
    CharacterManager::gold = 500;
    world.world.step();
    EXPECT_EQ(label.text, "Your Gold: 500");
}

TEST_F(Deployment, PlacingNeedsBattleGroundGoldNoInterfaceAndDeployMode) {
    start();
    struct Case {
        const char* name;
        bool ground, selection, bomb, overUi;
        int gold;
        bool places;
    };
    // The Spearman costs 100: with 100 gold it is placed and the purse drops to 0, with 99 nothing
    // is placed and the 99 stay.
    const Case cases[] = {
        {"battle ground with gold", true, false, false, false, 500, true},
        {"other surface", false, false, false, false, 500, false},
        {"over the interface", true, false, false, true, 500, false},
        {"selection mode", true, true, false, false, 500, false},
        {"just enough gold", true, false, false, false, 100, true},
        {"short of gold", true, false, false, false, 99, false},
    };
    for (const auto& c : cases) {
        // Units of earlier rows stay in the scene, so each row looks at the growth of the count.
        const std::size_t before = placed();
        CharacterManager::gold = c.gold;
        CharacterManager::selectionMode = c.selection;
        d().handlePress(hitOn(c.ground ? *ground : *rock), c.overUi);
        EXPECT_EQ(placed() - before, c.places ? 1u : 0u) << c.name;
        EXPECT_EQ(CharacterManager::gold, c.places ? c.gold - 100 : c.gold) << c.name;
    }
    CharacterManager::selectionMode = false;
}

TEST_F(Deployment, APlacedTroopStandsAtTheHitAndCostsItsPrice) {
    start();
    d().selectUnit(1);
    d().handlePress(hitOn(*ground, {4, 0, -7}), false);
    ASSERT_EQ(placed(), 1u);
    engine::SceneObject* unit = world.objects().find("Characters")->children().front();
    EXPECT_EQ(unit->name(), "Knight");
    EXPECT_NEAR(glm::distance(unit->position(), engine::Vec3(4, 0, -7)), 0, 1e-4f);
    EXPECT_EQ(CharacterManager::gold, 350);
}

TEST_F(Deployment, ShortOfGoldShowsTheWarningForTwoSecondsWithoutRestarting) {
    start();
    d().selectUnit(1);
    // 120 is below the Knight's price of 150. The warning must be gone 1.5 + 0.6 = 2.1 s after the
    // first press.
    CharacterManager::gold = 120;
    d().handlePress(hitOn(*ground), false);
    EXPECT_EQ(placed(), 0u);
    EXPECT_TRUE(warningShown());
    world.world.stepSeconds(1.5f);
    d().handlePress(hitOn(*ground), false);  // does not restart the two seconds
    world.world.stepSeconds(0.6f);
    EXPECT_FALSE(warningShown());
    d().handlePress(std::nullopt, true);  // a press over the interface warns nobody
    EXPECT_FALSE(warningShown());
}

// A range of 20 reaches 10 from the hit, height included. (6, 0, 8) is exactly 10 away and dies,
// (6, 0, 8.1) is about 10.08 away and is spared. The knight at 1 keeps its lives, since the bomb
// strikes enemies only.
TEST_F(Deployment, TheBombKillsEnemiesWithinHalfItsRangeInThreeDimensions) {
    start();
    auto orc = world.unitTemplate("Orc", tags::enemy, 100);
    Character& inside = world.unit(orc, {6, 0, 8});      // 10 away: on the edge
    Character& above = world.unit(orc, {0, 9, 0});       // 9 away straight up
    Character& outside = world.unit(orc, {6, 0, 8.1f});  // just beyond
    Character& high = world.unit(orc, {0, 10.5f, 0});
    Character& friendly = world.unit(world.unitTemplate("Page", tags::knight, 100), {1, 0, 0});
    d().bombProgress = 1;
    d().placeBomb();
    // No frame may run between the drop and the checks: a unit below one life is removed by a
    // later tick, and these references would then point at freed objects.
    d().handlePress(hitOn(*ground, {0, 0, 0}), false);
    EXPECT_EQ(inside.lives, 0);
    EXPECT_EQ(above.lives, 0);
    EXPECT_EQ(outside.lives, 100);
    EXPECT_EQ(high.lives, 100);
    EXPECT_EQ(friendly.lives, 100);
    EXPECT_EQ(d().bombProgress, 0);
    EXPECT_FALSE(d().isPlacingBomb);
    EXPECT_EQ(placed(), 0u);  // the bomb press places no troop
}

TEST_F(Deployment, APressOverTheInterfaceWhileAimingCancelsTheBomb) {
    start();
    d().placeBomb();
    // The ground hit alone would drop the bomb; the interface flag takes precedence and turns the
    // press into a cancel.
    d().handlePress(hitOn(*ground), true);
    EXPECT_FALSE(d().isPlacingBomb);
    EXPECT_FALSE(world.objects().findIncludingInactive("Bomb range")->activeSelf());
}

// At 0.5 per second the three calls give 0.5, 1.0 and again 1.0 instead of 1.5. The set-up step
// has added nothing, because game time stands still before the start.
TEST_F(Deployment, TheBombChargesOnGameTimeAndStopsAtOne) {
    d().chargeBomb(1.0f);
    EXPECT_FLOAT_EQ(d().bombProgress, 0.5f);
    d().chargeBomb(1.0f);
    d().chargeBomb(1.0f);
    EXPECT_EQ(d().bombProgress, 1.0f);
}

// The same press is made twice and only deployMode differs, so the flag alone decides.
TEST_F(Deployment, TouchLayoutPlacesOnlyInDeployMode) {
    world.object("Mobile").add<Mobile>();
    start();
    Mobile::deployMode = false;
    d().handlePress(hitOn(*ground), false);
    EXPECT_EQ(placed(), 0u);
    Mobile::deployMode = true;
    d().handlePress(hitOn(*ground), false);
    EXPECT_EQ(placed(), 1u);
}

// Button names are troop indexes. Unit 0 gets a button without a pref, while unit 2 has none set
// and stays locked. The row follows the index, not the number of buttons: the first ends at 9
// although it holds only nine, and 10 and 11 go to the second.
TEST_F(Deployment, ButtonsFollowTheShopLocksAndFillTwoRows) {
    auto unitT = world.unitTemplate("Militia", tags::knight, 10);
    d().troops.assign(12, Troop{unitT, 50, {}, {}});
    world.object("Unit shop");
    world.world.prefs().setInt("unit1", 1);
    for (int i = 3; i <= 11; ++i) world.world.prefs().setInt("unit" + std::to_string(i), 1);
    d().addCharacterButtons();
    const auto names = [&](const char* row) {
        std::vector<std::string> out;
        for (auto* b : world.objects().find(row)->children()) out.push_back(b->name());
        return out;
    };
    EXPECT_EQ(names("Character buttons"),
              (std::vector<std::string>{"0", "1", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(names("Character buttons2"), (std::vector<std::string>{"10", "11"}));
    EXPECT_FALSE(d().troops[2].button);
    EXPECT_TRUE(d().troops[11].button);
}

TEST(TroopButtonText, PriceDamageAndLivesInDefaultFloatForm) {
    // Floats appear without trailing zeros, and the lines after the first begin with a space.
    EXPECT_EQ(CharacterManager::buttonText(150, 12.5f, 100), "Price: 150\n Damage: 12.5\n Lives: 100");
}
TEST_F(Deployment, SpaceTogglesSelectionModeAndTheDeselectKeyClearsTheSelection) {
    start();
    d().deselectKey = engine::Key::d;
    Character& k = world.unit(world.unitTemplate("Page", tags::knight, 100), {0, 0, 0});
    world.world.step();
    world.world.pressKey(engine::Key::space);
    EXPECT_TRUE(CharacterManager::selectionMode);
    k.selected = true;
    k.selectedObject = world.objects().create("selected object", &k.object());
    world.world.pressKey(engine::Key::d);
    EXPECT_FALSE(k.selected);
    EXPECT_FALSE(k.selectedObject->activeSelf());
    world.world.pressKey(engine::Key::space);
    EXPECT_FALSE(CharacterManager::selectionMode);
}

// The selection button, pressed between frames, leaves selection mode and deselects every own
// unit, whether the last tick was in selection mode (its units kept for the frame) or not (the
// button turned it on and off again before the next tick).
TEST_F(Deployment, TheSelectionButtonDeselectsTheUnitsWhenLeavingSelectionMode) {
    for (const bool modeAtLastTick : {true, false}) {
        start();
        Character& k = world.unit(world.unitTemplate("Page", tags::knight, 100), {0, 0, 0});
        k.selectedObject = world.objects().create("selected object", &k.object());
        // Must be set before the step, because the tick decides from it whether to copy the units.
        // When it is false the copy is empty, and deselectAll has to read the tag's list.
        CharacterManager::selectionMode = modeAtLastTick;
        world.world.step();
        k.selected = true;
        k.selectedObject->setActive(true);
        if (!modeAtLastTick) d().selectCharacters();  // on again first
        d().selectCharacters();
        EXPECT_FALSE(CharacterManager::selectionMode) << modeAtLastTick;
        EXPECT_FALSE(k.selected) << modeAtLastTick;
        EXPECT_FALSE(k.selectedObject->activeSelf()) << modeAtLastTick;
        world.objects().removeNow(k.object());
    }
}

// The tick sets mouseDownPos only in the frame of the press, and mouseLastPos in each frame until
// the release. So the first corner stays at (100, 200) while the second follows to (300, 50), and
// the release closes the box.
TEST_F(Deployment, InSelectionModeAPressStartsABoxInsteadOfPlacing) {
    start();
    CharacterManager::selectionMode = true;
    world.world.input().setPointer({100, 200});
    world.world.input().pressMouse(0);
    world.world.step();
    EXPECT_TRUE(d().visible);
    EXPECT_EQ(d().mouseDownPos, engine::Vec2(100, 200));
    world.world.input().setPointer({300, 50});
    world.world.step();
    EXPECT_EQ(d().mouseLastPos, engine::Vec2(300, 50));
    world.world.input().releaseMouse(0);
    world.world.step();
    EXPECT_FALSE(d().visible);
    EXPECT_EQ(placed(), 0u);
    CharacterManager::selectionMode = false;
}
}  // namespace
}  // namespace game::battle
