/*
 * Runs the troop buttons and the bomb button in a stepped battle world, with a real canvas and a
 * simulated pointer. The fixture builds two button rows and a button template and starts the game.
 * The tests then move the pointer or change the gold or charge, let the world step, and read the
 * widgets back, since a change shows there after a step.
 */
#include "game/battle/button_stats.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/outline.hpp"
#include "game/battle/test_scene.hpp"
#include "game/common/widgets.hpp"

namespace game::battle {
namespace {
using testing::BattleWorld;

// The troop buttons of a battle on a real canvas, pressed with the pointer.
class TroopButtons : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ui::installUi(world.engine());
        world.castlePart("Player keep", tags::playerCastle, 100);
        world.castlePart("Enemy keep", tags::enemyCastle, 100);
        auto& canvas = world.object("Canvas");
        canvas.add<engine::ui::Canvas>().scaleWithScreen = false;
        canvas.add<engine::ui::LayoutRect>();
        for (const char* row : {"Character buttons", "Character buttons2"}) {
            auto& r = world.objects().create(row, &canvas);
            auto& rect = r.add<engine::ui::LayoutRect>();
            rect.anchorMin = rect.anchorMax = {0, 0};
            rect.pivot = {0, 0};
            // "Character buttons" has 17 characters, so index 17 is the closing zero of the first
            // name and the '2' of the second. The second row is raised by 100, which clears the 80
            // high buttons of the first.
            rect.offset = {0, row[17] == '2' ? 100.0f : 0.0f};
        }
        // The button template: image, outline, a hidden stats pop-up whose label comes first.
        auto& proto = world.objects().createPrototype("Troop button");
        auto& rect = proto.add<engine::ui::LayoutRect>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.size = {80, 80};
        proto.add<engine::ui::Image>();
        proto.add<engine::ui::Outline>();
        proto.add<buttonStats>();
        // Named "Stats" because buttonStats looks for its pop-up by that name when the field is
        // not set.
        auto& stats = world.objects().createPrototype("Stats", &proto);
        stats.setActive(false);
        stats.add<engine::ui::LayoutRect>();
        // Otherwise the label of a shown pop-up could take the pointer from the button.
        stats.add<engine::ui::Label>().raycastTarget = false;
        world.engine().templates().add("Troop button", proto);

        world.managerScene();
        auto& d = world.deployment();
        d.button = {"Troop button", &proto};
        d.highlightSelectedButton = true;
        d.buttonHighlight = {1, 0.8f, 0, 1};
        auto footman = world.unitTemplate("Footman", tags::knight, 110, 18);
        auto knight = world.unitTemplate("Knight", tags::knight, 260, 27.5f);
        d.troops = {{footman, 100, {"footman"}, {}}, {knight, 250, {"knight"}, {}}, {footman, 600, {}, {}}};
        world.world.step();
        world.manager().startGame();
        world.world.step();
    }
    // Usable once SetUp has started the game: the troops are listed there without a button, and
    // the reference is followed unchecked.
    engine::SceneObject& button(int i) {
        return *world.deployment().troops[static_cast<std::size_t>(i)].button;
    }
    engine::Vec2 centreOf(int i) { return button(i).get<engine::ui::LayoutRect>()->screenRect().center(); }
    BattleWorld world;
};

TEST_F(TroopButtons, EachButtonShowsItsTroopAndOnlyTheFirstIsOutlined) {
    EXPECT_EQ(button(0).name(), "0");
    EXPECT_EQ(button(1).name(), "1");
    EXPECT_EQ(labelOf(&button(1))->text, "Price: 250\n Damage: 27.5\n Lives: 260");
    EXPECT_EQ(imageOf(&button(1))->sprite.name, "knight");
    EXPECT_TRUE(button(0).get<engine::ui::Outline>()->enabled());
    EXPECT_FALSE(button(1).get<engine::ui::Outline>()->enabled());
    EXPECT_EQ(button(0).get<engine::ui::Outline>()->color, (engine::Color{1, 0.8f, 0, 1}));
    // The buttons are 80 wide, so centres more than 79 apart mean they stand clear of each other,
    // give or take a pixel.
    EXPECT_GT(centreOf(1).x, centreOf(0).x + 79);  // side by side in the row
}

TEST_F(TroopButtons, HoverShowsTheStatsAndAPressChoosesTheTroopByTheButtonsName) {
    engine::SceneObject& stats = *button(1).findChild("Stats");
    world.world.input().setPointer(centreOf(1));
    world.world.step();
    EXPECT_TRUE(stats.activeSelf());
    world.world.tap(centreOf(1));
    // The pointer still rests on the button here, but press and release both hide the pop-up, and
    // it takes a new enter event to show it.
    EXPECT_FALSE(stats.activeSelf());
    EXPECT_EQ(world.deployment().selectedUnit, 1);
    EXPECT_TRUE(button(1).get<engine::ui::Outline>()->enabled());
    EXPECT_FALSE(button(0).get<engine::ui::Outline>()->enabled());
    world.world.input().setPointer({900, 600});
    world.world.step();
    EXPECT_FALSE(stats.activeSelf());
}

TEST_F(TroopButtons, ButtonsThePurseCannotPayAreGrey) {
    // 200 pays for the troop at 100 but not for the one at 250.
    CharacterManager::gold = 200;
    world.world.step();
    EXPECT_EQ(imageOf(&button(0))->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(imageOf(&button(1))->color, (engine::Color{0.7f, 0.7f, 0.7f, 1}));
    // A purse that holds exactly the price is enough.
    CharacterManager::gold = 250;
    world.world.step();
    EXPECT_EQ(imageOf(&button(1))->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(TroopButtons, TheBombButtonWorksOnlyOnceTheChargeIsFull) {
    auto& bomb = world.objects().findIncludingInactive("Bomb button")->add<engine::ui::Button>();
    auto& d = world.deployment();
    d.bombLoadingSpeed = 1;
    world.world.stepSeconds(0.5f);
    EXPECT_FALSE(bomb.interactable);
    world.world.stepSeconds(0.6f);
    // At speed 1 the two waits come to 1.1 s, more than a full charge needs, so the exact 1.0f
    // shows that the charge stops at full.
    EXPECT_EQ(d.bombProgress, 1.0f);
    EXPECT_TRUE(bomb.interactable);
    d.dropBomb({0, 0, 0});
    world.world.step(2);
    EXPECT_FALSE(bomb.interactable);
}
}  // namespace
}  // namespace game::battle
