/*
 * Plays the shop through taps and stepped frames and checks its widgets together with the stored
 * preferences. Each test sets up its own world, usually with gems or keys stored before the first
 * step so that the shop starts from them. The cases run from the opening state through choosing
 * and buying a type to the gems paid when a battle ends. Manager::victory and Manager::gameOver
 * are static and belong to no single world, so a test that sets them by hand has to put them back.
 */
#include "game/progression/shop.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "game/progression/shop_scene.hpp"

namespace game::progression {
namespace {
using battle::Manager;
using testing::lockedTint;
using testing::ShopScene;
using testing::unlockableTint;
using testing::unlockedTint;

// Tints of the buttons in the unit list, grey for a locked type and white for an unlocked one; the
// unlock button uses the scene's own three tints.
const engine::Color grey{0.7f, 0.7f, 0.7f, 1};
const engine::Color white{1, 1, 1, 1};

// A shop on a store holding `gems`, started and shown.
void openShop(ShopScene& s, std::vector<int> prices, int gems = 0) {
    // With 0 gems the key is left out altogether, as in a fresh store.
    if (gems) s.battle.world.prefs().setInt("gems", gems);
    s.build(std::move(prices));
    // The first step starts the shop with its panel closed; the second lets the opened panel
    // settle before anything is tapped.
    s.battle.world.step();
    s.shop().openPanel();
    s.battle.world.step();
}

int storedGems(ShopScene& s) {
    return s.battle.world.prefs().getInt("gems");
}

// Type 0 has a price of 80 here to show that its price plays no part, while type 1 is free and
// type 2 costs more than the empty purse holds.
TEST(Shop, AFreshStoreOpensTypeZeroAndTheFreeTypesAndGreysTheRest) {
    ShopScene s;
    s.build({80, 0, 50});
    s.battle.world.step();
    auto& prefs = s.battle.world.prefs();
    EXPECT_EQ(s.text("Gems"), "0");
    EXPECT_FALSE(s.shown("shop panel"));
    EXPECT_FALSE(s.shown("Gem award"));
    EXPECT_TRUE(s.shown("Units button"));

    // One button per troop, named by its index; type 0 needs no key, a free type gets one.
    ASSERT_EQ(s.named("Button panel").children().size(), 3u);
    EXPECT_FALSE(prefs.hasKey("unit0"));
    EXPECT_EQ(prefs.getInt("unit1"), 1);
    EXPECT_FALSE(prefs.hasKey("unit2"));
    EXPECT_EQ(s.tintOf(*s.unitButton(0)), white);
    EXPECT_EQ(s.tintOf(*s.unitButton(1)), white);
    EXPECT_EQ(s.tintOf(*s.unitButton(2)), grey);

    // Type 0 starts chosen, alone highlighted, and always counts as unlocked whatever its price.
    EXPECT_EQ(s.shop().selected, 0);
    EXPECT_TRUE(s.highlighted(0));
    EXPECT_FALSE(s.highlighted(1));
    EXPECT_FALSE(s.highlighted(2));
    EXPECT_EQ(s.text("Unit name"), "Footman");
    EXPECT_EQ(s.text("Unlock button"), "Unlocked");
    EXPECT_FALSE(s.unlockButton().interactable);
    EXPECT_EQ(s.tintOf(s.named("Unlock button")), unlockedTint);
    // The panel is still closed, so shown() would be false whatever the shop did; activeSelf()
    // tests the price's own switch.
    EXPECT_FALSE(s.named("Unit price").activeSelf());
}

TEST(Shop, TappingAUnitButtonShowsItsValuesAndMovesTheHighlight) {
    ShopScene s;
    openShop(s, {0, 0, 50});
    s.tapOn(*s.unitButton(1));
    EXPECT_EQ(s.shop().selected, 1);
    EXPECT_EQ(s.shop().selectedButton.get(), s.unitButton(1));
    EXPECT_EQ(s.text("Unit name"), "Archer");
    EXPECT_EQ(s.text("Damage"), "12.5");
    EXPECT_EQ(s.text("Health"), "60");
    EXPECT_EQ(s.text("Range"), "25");
    EXPECT_EQ(s.text("Speed"), "4");
    // Counts lit outlines under the whole shop, so a highlight left behind on the earlier button
    // would make this 2.
    std::vector<engine::ui::Outline*> outlines;
    s.named("Unit shop").getAllInChildren<engine::ui::Outline>(outlines);
    int lit = 0;
    for (auto* o : outlines) lit += o->enabled() ? 1 : 0;
    EXPECT_EQ(lit, 1);
    EXPECT_TRUE(s.highlighted(1));
}

// Covers both sides of the price limit and the ways in which a type counts as unlocked without
// being bought.
TEST(Shop, TheUnlockButtonShowsWhetherTheChosenTypeCanBeBought) {
    struct Case {
        const char* what;
        int unit, price, gems, key;  // key -1: none stored
        const char* caption;
        bool enabled;
        engine::Color tint;
        const char* priceText;  // nullptr: the price is hidden
    };
    const Case cases[] = {
        {"one gem short", 2, 50, 49, -1, "Locked", false, lockedTint, "50"},
        {"exactly the price", 2, 50, 50, -1, "Unlock unit", true, unlockableTint, "50"},
        {"any stored non-zero value counts", 2, 50, 0, 2, "Unlocked", false, unlockedTint, nullptr},
        {"a price below zero is free", 2, -5, 0, -1, "Unlocked", false, unlockedTint, nullptr},
        {"type 0 whatever its price and key", 0, 80, 0, 0, "Unlocked", false, unlockedTint, nullptr},
    };
    for (const Case& c : cases) {
        ShopScene s;
        // Stored before the shop starts, so that its start-up sees the key.
        if (c.key >= 0) s.battle.world.prefs().setInt("unit" + std::to_string(c.unit), c.key);
        // The other types are free, so only the case's own type can be locked.
        std::vector<int> prices{0, 0, 0};
        prices[static_cast<std::size_t>(c.unit)] = c.price;
        openShop(s, prices, c.gems);
        // Type 2 goes by way of 0 and type 0 by way of 2.
        s.tapOn(*s.unitButton(2 - c.unit));  // away first, so the state is written anew
        s.tapOn(*s.unitButton(c.unit));
        EXPECT_EQ(s.shop().selected, c.unit) << c.what;
        EXPECT_EQ(s.text("Unlock button"), c.caption) << c.what;
        EXPECT_EQ(s.unlockButton().interactable, c.enabled) << c.what;
        EXPECT_EQ(s.tintOf(s.named("Unlock button")), c.tint) << c.what;
        EXPECT_EQ(s.named("Unit price").activeSelf(), c.priceText != nullptr) << c.what;
        if (c.priceText) {
            EXPECT_EQ(s.text("Unit price"), c.priceText) << c.what;
        }
    }
}

// The purse holds exactly the price, so the purchase must bring it to 0 and not merely lower it.
TEST(Shop, UnlockingSpendsTheGemsAndTheTypeJoinsTheDeploymentPanel) {
    ShopScene s;
    openShop(s, {0, 0, 50}, 50);
    EXPECT_EQ(s.text("Gems"), "50");
    s.tapOn(*s.unitButton(2));
    s.tapOn(s.named("Unlock button"));
    EXPECT_EQ(storedGems(s), 0);
    EXPECT_EQ(s.text("Gems"), "0");
    EXPECT_EQ(s.battle.world.prefs().getInt("unit2"), 1);
    EXPECT_EQ(s.text("Unlock button"), "Unlocked");
    EXPECT_EQ(s.tintOf(s.named("Unlock button")), unlockedTint);
    EXPECT_FALSE(s.unlockButton().interactable);
    EXPECT_FALSE(s.named("Unit price").activeSelf());
    EXPECT_EQ(s.tintOf(*s.unitButton(2)), white);

    s.tapOn(s.named("Unlock button"));  // disabled now: nothing more is spent
    EXPECT_EQ(storedGems(s), 0);

    // The battle is started only after the purchase, so the deployment panel is built with the new
    // key in the store. Types 0 and 1 are unlocked from the start, which is why all three troops
    // should have a button.
    s.shop().closePanel();
    s.battle.manager().startGame();
    s.battle.world.step();
    for (const auto& troop : s.battle.deployment().troops) EXPECT_TRUE(troop.button);
}

// The counterpart of the test above: with 49 gems against a price of 50, only the two free types
// reach the deployment panel.
TEST(Shop, ALockedTypeGetsNoTroopButtonInTheBattle) {
    ShopScene s;
    openShop(s, {0, 0, 50}, 49);
    s.battle.manager().startGame();
    s.battle.world.step();
    const auto& troops = s.battle.deployment().troops;
    EXPECT_TRUE(troops[0].button);
    EXPECT_TRUE(troops[1].button);
    EXPECT_FALSE(troops[2].button);
}

TEST(Shop, UnlockFromElsewhereThanTheEnabledButtonBuysNothing) {
    ShopScene s;
    openShop(s, {0, 0, 50}, 49);
    s.tapOn(*s.unitButton(2));
    // Calls the method directly, so the button's interactable flag cannot stop it and the shop's
    // own state check has to.
    s.shop().unlock();  // too few gems
    EXPECT_EQ(storedGems(s), 49);
    EXPECT_EQ(s.battle.world.prefs().getInt("unit2"), 0);

    s.tapOn(*s.unitButton(1));
    s.shop().unlock();  // already unlocked
    EXPECT_EQ(storedGems(s), 49);
}

TEST(Shop, ATroopWithoutAPriceStaysLockedInsteadOfFailing) {
    ShopScene s;
    // A purse of 1000 shows that the type stays locked for want of a price, not for want of gems.
    openShop(s, {0}, 1000);  // prices for type 0 only
    EXPECT_EQ(s.tintOf(*s.unitButton(2)), grey);
    s.tapOn(*s.unitButton(2));
    EXPECT_EQ(s.text("Unlock button"), "Locked");
    EXPECT_EQ(s.text("Unit price"), "-");
    s.shop().unlock();
    EXPECT_EQ(storedGems(s), 1000);
    EXPECT_EQ(s.battle.world.prefs().getInt("unit2"), 0);
}

TEST(Shop, TheBattleEndPaysGemsOnce) {
    struct Case {
        const char* what;
        bool win, lose;
        float seconds;
        int maxDefeatGems, paid;
    };
    // At one gem per second 37.9 seconds come to 37 whole gems, or 20 under the lower cap. With
    // both castles down the result is 25, not 25 + 37.
    const Case cases[] = {
        {"victory", true, false, 10, 20, 25},
        {"defeat after 37.9 s, capped", false, true, 37.9f, 20, 20},
        {"defeat after 37.9 s, truncated", false, true, 37.9f, 50, 37},
        {"defeat with less than one gem", false, true, 0.5f, 20, 0},
        {"both castles fall in one frame: the victory award alone", true, true, 37.9f, 50, 25},
    };
    for (const Case& c : cases) {
        ShopScene s;
        // A purse that is not empty shows that the award is added to it and does not replace it: a
        // victory gives 5 + 25 = 30.
        s.battle.world.prefs().setInt("gems", 5);
        s.build({0, 0, 50});
        s.shop().maxDefeatGems = c.maxDefeatGems;
        s.battle.manager().destroyCastle = true;
        // Were these 30 seconds counted, the truncated case would pay at least 67 less the cap's
        // cut, hence 50, instead of 37.
        s.battle.world.stepSeconds(30);  // the start panel holds game time: nothing accrues
        s.battle.manager().startGame();
        s.battle.world.stepSeconds(c.seconds);
        EXPECT_FALSE(s.shown("Gem award")) << c.what;
        EXPECT_EQ(storedGems(s), 5) << c.what;
        // Both castles are emptied before the next step, so the manager meets the two falls in the
        // same frame.
        if (c.lose) s.named("Player keep").get<battle::Castle>()->lives = 0;
        if (c.win) s.named("Enemy keep").get<battle::Castle>()->lives = 0;
        // Three seconds span many frames, so an award paid on each of them would show in the
        // total.
        s.battle.world.stepSeconds(3);  // however long the end panel stays
        EXPECT_EQ(Manager::victory, c.win) << c.what;
        EXPECT_EQ(Manager::gameOver, c.lose) << c.what;
        EXPECT_EQ(storedGems(s), 5 + c.paid) << c.what;
        EXPECT_TRUE(s.shown("Gem award")) << c.what;
        EXPECT_EQ(s.text("Gem award"), std::to_string(c.paid)) << c.what;
    }
}

// Only 3 gems fit below the largest int, so adding 25 has to stop at that limit.
TEST(Shop, AFullPurseStaysFullInsteadOfWrapping) {
    ShopScene s;
    s.battle.world.prefs().setInt("gems", std::numeric_limits<int>::max() - 3);
    s.build({0, 0, 50});
    s.shop().addGems(25);
    EXPECT_EQ(storedGems(s), std::numeric_limits<int>::max());
}

TEST(Shop, OnceTheBattleRunsTheShopCannotBeOpened) {
    ShopScene s;
    s.build({0, 0, 50});
    s.battle.world.stepSeconds(1);
    EXPECT_TRUE(s.shown("Units button"));
    s.battle.manager().startGame();
    // Waits for the start panel to go, for 5 seconds at most; the extra step below gives the shop
    // a frame to react.
    s.battle.world.stepUntil([&] { return !s.named("Start panel").activeSelf(); }, 5);
    s.battle.world.step();
    EXPECT_FALSE(s.shown("Units button"));
}

TEST(Shop, ASceneWithoutADeploymentManagerLosesItsShop) {
    engine::testing::TestWorld world(testing::registerShopScene);
    engine::SceneObject& root = world.objects().create("Unit shop");
    root.add<Shop>().gemsVictory = 25;
    // Set up as a won battle worth 25 gems, so a shop that went on running could pay them out; the
    // purse must still be 0 after three steps.
    Manager::victory = true;
    world.step(3);
    EXPECT_EQ(world.objects().findIncludingInactive("Unit shop"), nullptr);
    EXPECT_EQ(world.prefs().getInt("gems"), 0);
    // The flag is static and would otherwise carry over into later tests in the same process.
    Manager::victory = false;
}
}  // namespace
}  // namespace game::progression
