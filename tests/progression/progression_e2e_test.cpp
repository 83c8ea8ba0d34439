// The shipped battle scene with its level title and unit shop, played headless through taps.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/manager.hpp"
#include "game/common/tags.hpp"
#include "game/progression/shop.hpp"
#include "tests/battle/battle_world.hpp"

namespace {
// A fixture for tests that act through taps and check labels, stored preferences and game state.
// The helpers look objects up by name on each call, so they find those of the scene loaded last.
class ShippedBattle : public ::testing::Test, public battle_e2e::ShippedWorld {
  protected:
    // The level is stored before the scene loads, so the scene finds it there as it starts.
    // Preferences outlive a load: gems earned in one battle are still counted after the next.
    void load(const std::string& level) {
        world.prefs().setString("CurrentLevel", level);
        world.engine().loadSceneNow("scene1");
        world.step();
    }
    // Inactive objects are found too, so a test can check that a panel is hidden. The name must
    // exist, as the result is dereferenced unchecked.
    engine::SceneObject& named(const std::string& name) {
        return *world.objects().findIncludingInactive(name);
    }
    std::string text(const std::string& name) {
        return named(name).getInChildren<engine::ui::Label>(true)->text;
    }
    // A failed assertion here leaves only this helper, without tapping; the test that called it
    // goes on.
    void tapOn(const engine::SceneObject& o) {
        ASSERT_TRUE(o.activeInHierarchy()) << o.name();
        world.tap(o.get<engine::ui::LayoutRect>()->screenRect().center());
    }
    void tapOn(const std::string& name) { tapOn(named(name)); }
    // The shop names its buttons by troop index, so "2" is the button of troops()[2].
    engine::SceneObject& unitButton(int i) {
        return *named("Shop unit buttons").findChild(std::to_string(i));
    }
    int gems() { return world.prefs().getInt("gems"); }
    // The list belongs to the loaded scene's manager: don't keep the reference across load().
    const std::vector<game::Troop>& troops() {
        return named("Manager").get<game::battle::CharacterManager>()->troops;
    }
};

TEST_F(ShippedBattle, TheStartPanelShowsTheLevelTitle) {
    struct Case {
        const char* level;
        const char* label;
        const char* place;
    };
    const Case cases[] = {{"7", "LEVEL 7", "GEBTU"},
                          {"1", "LEVEL 1", "NUBIA"},
                          {"25", "LEVEL 25", "AMON RA"},
                          {"30", "CAMPAIGN", "Defend the sandstone keep"}};
    for (const Case& c : cases) {
        load(c.level);
        EXPECT_EQ(text("Level label"), c.label) << c.level;
        EXPECT_EQ(text("Level title"), c.place) << c.level;
        EXPECT_TRUE(named("Level title").activeInHierarchy());
    }
}

TEST_F(ShippedBattle, TheShopUnlocksATroopThatTheBattleThenOffers) {
    // Exactly the price of unit 2, so the purchase below must leave 0.
    world.prefs().setInt("gems", 30);
    load("1");
    EXPECT_FALSE(named("shop panel").activeSelf());
    tapOn("Units button");
    EXPECT_TRUE(named("shop panel").activeInHierarchy());
    EXPECT_EQ(text("Gems label"), "30");
    EXPECT_EQ(named("Shop unit buttons").children().size(), troops().size());

    tapOn(unitButton(2));
    EXPECT_EQ(text("Unit name label"), "Knight");
    EXPECT_EQ(text("Unlock button"), "Unlock unit");
    EXPECT_EQ(text("Unit price"), "30");
    tapOn("Unlock button");
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(world.prefs().getInt("unit2"), 1);
    EXPECT_EQ(text("Unlock button"), "Unlocked");

    tapOn(unitButton(3));
    EXPECT_EQ(text("Unlock button"), "Locked");
    EXPECT_FALSE(named("Unlock button").get<engine::ui::Button>()->interactable);

    tapOn("Close shop button");
    EXPECT_FALSE(named("shop panel").activeSelf());
    tapOn("Start button");
    world.stepSeconds(1);
    EXPECT_FALSE(named("Units button").activeInHierarchy());
    // Unit 2 has a button through the purchase above; units 0 and 1 have theirs without one in
    // this test.
    for (int i : {0, 1, 2}) EXPECT_TRUE(troops()[static_cast<std::size_t>(i)].button) << i;
    for (int i : {3, 4, 5}) EXPECT_FALSE(troops()[static_cast<std::size_t>(i)].button) << i;
}

TEST_F(ShippedBattle, AWonBattlePaysTheVictoryGemsAndALostOneItsTime) {
    load("3");
    tapOn("Start button");
    world.stepSeconds(2);
    // This only empties the castle parts' lives. Noticing the win and paying for it is left to the
    // game's own updates during the next two seconds.
    for (engine::SceneObject* part : world.objects().findAllWithTag(game::tags::enemyCastle))
        part->get<game::battle::Castle>()->lives = 0;
    world.stepSeconds(2);
    EXPECT_TRUE(game::battle::Manager::victory);
    EXPECT_EQ(gems(), 25);
    EXPECT_EQ(world.prefs().getInt("SavedLevel3"), 1);
    EXPECT_TRUE(named("Gem award").activeInHierarchy());
    EXPECT_EQ(text("Gem award"), "25");

    // Replay, and give up after 42 s of battle: 0.1 gems a second.
    load("3");
    EXPECT_FALSE(named("Gem award").activeInHierarchy());
    tapOn("Start button");
    world.stepSeconds(42);
    named("Manager").get<game::battle::Manager>()->surrender();
    world.stepSeconds(2);
    // 42 s at 0.1 gives 4.2, paid as 4 whole gems. The stored total adds them to the 25 of the
    // victory, while the label shows this battle's award alone.
    EXPECT_EQ(gems(), 25 + 4);
    EXPECT_EQ(text("Gem award"), "4");
}
}  // namespace
