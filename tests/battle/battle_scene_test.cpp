// The shipped battle scene "scene1", headless: what the battle's behaviours look up is there,
// the battle waits behind its start panel, and the waves of the chosen level come.
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/battle/archer.hpp"
#include "game/common/arrow.hpp"
#include "game/battle/character.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/manager.hpp"
#include "game/battle/mobile.hpp"
#include "game/battle/touch_layout.hpp"
#include "game/battle/walk_area.hpp"
#include "game/common/tags.hpp"
#include "tests/battle/battle_world.hpp"

namespace {

// Loading is left to each test instead of SetUp, so that a test can choose the layout or the level
// before the scene is built.
class BattleScene : public ::testing::Test, public battle_e2e::ShippedWorld {
  protected:
    // The level is stored before the scene loads, so that the scene's behaviours find it from
    // their first frame on. The step afterwards gives them that frame before the test looks at
    // anything.
    void load(int level) {
        world.prefs().setString("CurrentLevel", std::to_string(level));
        world.engine().loadSceneNow("scene1");
        world.step();
    }
};

TEST_F(BattleScene, EverythingTheBattleLooksUpIsThere) {
    load(1);
    // Inactive objects count as present, because parts of the interface are switched off while the
    // battle waits.
    for (const char* name : {"Manager",
                             "Start panel",
                             "Mission",
                             "Mission text",
                             "Character panel",
                             "Character buttons",
                             "Character buttons2",
                             "gold text",
                             "added gold text",
                             "gold warning",
                             "Loading bar",
                             "Bomb button",
                             "Bomb range",
                             "Character selection button",
                             "target",
                             "Show/hide units",
                             "Show/hide minimap",
                             "Amount of units label",
                             "Player castle strength text",
                             "Player castle strength bar",
                             "Enemy castle strength text",
                             "Enemy castle strength bar",
                             "Minimap camera",
                             "Minimap view",
                             "Game panel",
                             "Game over panel",
                             "Victory panel"})
        EXPECT_NE(world.objects().findIncludingInactive(name), nullptr) << name;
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
    // Five seconds of frames pass while the time scale is 0. Enemies appearing here would mean
    // that the waves do not wait for the start.
    world.stepSeconds(5);
    EXPECT_EQ(world.engine().timeScale(), 0);
    EXPECT_EQ(world.objects().countWithTag(game::tags::enemy), 0u);
    world.find("Manager").get<game::battle::Manager>()->startGame();
    world.stepSeconds(1.1f);
    // The count is exact, so a second group arriving within the first 1.1 seconds would fail the
    // test just as a missing first group would.
    EXPECT_EQ(world.objects().countWithTag(game::tags::enemy), 3u);
    EXPECT_EQ(game::battle::CharacterManager::gold, 600);
}

// Gives the point to tap from the widget's current layout, so the tests hold no fixed screen
// coordinates. The object must exist and carry a LayoutRect, as neither is checked here.
engine::Vec2 centreOf(engine::testing::TestWorld& world, const char* name) {
    return world.find(name).get<engine::ui::LayoutRect>()->screenRect().center();
}

TEST_F(BattleScene, TheStartButtonStartsTheBattleAndTheTroopButtonsAppear) {
    load(1);
    world.tap(centreOf(world, "Start button"));
    EXPECT_EQ(world.engine().timeScale(), 1);
    // The clock runs again right after the tap, but the panel is given a second to go away before
    // it is expected to be inactive.
    world.stepSeconds(1.0f);
    EXPECT_FALSE(world.objects().findIncludingInactive("Start panel")->activeSelf());
    EXPECT_TRUE(world.find("Game panel").activeSelf());
    const auto& troops = world.find("Manager").get<game::battle::CharacterManager>()->troops;
    // The button is a reference that may be empty, so the test stops here rather than follow it in
    // the next lines.
    ASSERT_TRUE(troops[0].button);
    EXPECT_TRUE(troops[0].button->activeInHierarchy());
    // Choosing a troop goes through its button.
    const engine::Vec2 second = troops[1].button->get<engine::ui::LayoutRect>()->screenRect().center();
    world.tap(second);
    // The selection is an index into `troops`, so tapping the button of entry 1 must give 1.
    EXPECT_EQ(world.find("Manager").get<game::battle::CharacterManager>()->selectedUnit, 1);
}

TEST_F(BattleScene, TheTouchLayoutIsThereOnlyWhenAskedFor) {
    // The fixture has already installed the desktop layout, so this call replaces it. It comes
    // before the load, and the return to desktop below is likewise followed by a new load before
    // "Mobile" is looked for again.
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

// Level 1 on the desktop layout, started through its button, with a second for the start panel to
// leave so that it cannot catch the tests' taps on the field.
class BattleField : public BattleScene {
  protected:
    void SetUp() override {
        load(1);
        world.tap(centreOf(world, "Start button"));
        world.stepSeconds(1.0f);
    }
    // Turns a world position into the pixel to tap or point at, as seen by the main camera at this
    // moment. The depth in z is dropped. If the camera moves, the point has to be computed again.
    engine::Vec2 screenOf(engine::Vec3 p) {
        const engine::Vec3 s = engine::Camera::main(world.engine())->worldToScreenPoint(p);
        return {s.x, s.y};
    }
    // Placed troops become children of "Characters", so their number is the number of troops on
    // the field.
    std::size_t troopsOnField() { return world.find("Characters").children().size(); }
    game::battle::CharacterManager& deployment() {
        return *world.find("Manager").get<game::battle::CharacterManager>();
    }
};

TEST_F(BattleField, ATapPlacesTheTroopOnTheBattleGroundOnlyAndNeverThroughTheInterface) {
    const int gold = game::battle::CharacterManager::gold;
    world.tap(screenOf({6, 0, -30}));
    ASSERT_EQ(troopsOnField(), 1u);
    const engine::SceneObject* unit = world.find("Characters").children().front();
    EXPECT_NEAR(unit->position().x, 6, 0.3f);
    EXPECT_NEAR(unit->position().z, -30, 0.3f);
    // The price is taken once, for the first troop type, which is the one selected when nothing
    // has been chosen.
    EXPECT_EQ(game::battle::CharacterManager::gold, gold - deployment().troops[0].troopCosts);

    world.tap(centreOf(world, "Show/hide minimap"));  // a button over the field
    world.tap(screenOf({0, 5.5f, -49}));  // the top of the player's castle gate is no battle ground
    // One check covers both taps above: had either of them placed a troop, the count would be 2.
    EXPECT_EQ(troopsOnField(), 1u);
}

TEST_F(BattleField, ARightClickSendsTheSelectedUnitsToTheGround) {
    world.tap(screenOf({0, 0, -30}));
    ASSERT_EQ(troopsOnField(), 1u);
    auto& unit = *world.find("Characters").children().front()->get<game::battle::Character>();
    world.step();
    // Selection is set directly, so this test depends only on the order and not on the way units
    // are picked.
    unit.selected = true;
    // The pointer is moved before the press, so the frame that sees the button go down already has
    // the right position.
    world.input().setPointer(screenOf({-15, 0, -20}));
    world.input().pressMouse(1);
    world.step();
    world.input().releaseMouse(1);
    EXPECT_TRUE(unit.goingToClickedPos);
    EXPECT_NEAR(unit.targetPosition.x, -15, 0.3f);
    EXPECT_TRUE(world.find("target").activeSelf());
    // It walks there, and on arrival the order is done (and it goes back to the battle).
    ASSERT_TRUE(world.stepUntil([&] { return !unit.goingToClickedPos; }, 12));
    // The unit stops short of the point by its stopping distance, and one more metre is allowed.
    // The position is read in the frame in which the order ends, before the unit can walk off
    // again.
    EXPECT_LT(glm::distance(unit.object().position(), engine::Vec3(-15, 0, -20)),
              unit.stoppingDistance + 1.0f);
}

TEST_F(BattleField, WanderPointsLieOnTheGroundInsideTheWalkAreaOrAreZero) {
    auto* area = world.engine().objects().findOfType<game::battle::WalkArea>();
    ASSERT_NE(area, nullptr);
    world.tap(screenOf({0, 0, -30}));
    auto& unit = *world.find("Characters").children().front()->get<game::battle::Character>();
    // The points are random, so many are drawn. `area` holds full widths, which is why half of it
    // bounds the distance from the centre: a width of 40 would allow 20 to either side.
    for (int i = 0; i < 50; ++i) {
        const engine::Vec3 p = unit.getRandomPosition(*area);
        EXPECT_LE(std::abs(p.x - area->center.x), area->area.x / 2 + 1e-3f);
        EXPECT_LE(std::abs(p.z - area->center.z), area->area.z / 2 + 1e-3f);
        EXPECT_TRUE(p.y > -0.05f && p.y < 2.0f) << p.y;  // the ground, or a unit standing on it
    }
    // This area spans 495 to 505 in x and z, far from the battle ground. With no ground to find,
    // the result is the zero vector, which therefore stands for "no point found".
    game::battle::WalkArea nowhere;
    nowhere.center = {500, 0, 500};
    nowhere.area = {10, 20, 10};
    EXPECT_EQ(unit.getRandomPosition(nowhere), engine::Vec3(0, 0, 0));
}

TEST_F(BattleField, AnArcherPushesItsArrowWithTheForceOfItsAim) {
    auto& d = deployment();
    d.selectUnit(1);  // the archer
    world.tap(screenOf({0, 0, -30}));
    ASSERT_EQ(troopsOnField(), 1u);
    engine::SceneObject& bowman = *world.find("Characters").children().front();
    auto& bow = *bowman.get<game::battle::archer>();
    auto& unit = *bowman.get<game::battle::Character>();
    world.step();
    // With no rotation the archer faces along +z, straight at the aim point set below, so the
    // force must have no sideways part.
    bowman.setRotation(engine::Quat(1, 0, 0, 0));
    // Without a current target the archer aims at `castleAttackPosition`, placed exactly 10 metres
    // ahead so that the expected numbers are known.
    unit.currentTarget.reset();
    unit.castleAttackPosition = bowman.position() + engine::Vec3(0, 0, 10);
    const engine::Vec3 start = bowman.position();
    bow.startRoutine(bow.Shoot());  // loose by hand; the push follows after the frame's ticks
    ASSERT_TRUE(bow.newArrow);
    auto* body = bow.newArrow->get<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    // Put back in case the shot moved the archer, so the distance to the aim point is 10 again
    // when the push is worked out.
    bowman.setPosition(start);
    // Called by hand in place of a world step, because a physics step would use up the pending
    // force before it could be read. The shooting force of 10 below equals the distance to the aim
    // point.
    bow.afterTick();
    EXPECT_NEAR(bow.shootingForce, 10, 1e-3f);
    EXPECT_NEAR(body->pendingForce().x, 0, 1e-3f);
    EXPECT_NEAR(body->pendingForce().y, 120, 1e-2f);
    EXPECT_NEAR(body->pendingForce().z, 550, 1e-2f);
}

// A started battle on the touch layout, fresh flags, and a point of the battle ground in front
// of the player's castle.
class TouchBattle : public BattleScene {
  protected:
    // The static flags are reset and the touch layout installed before the scene loads, so the
    // battle starts from known settings. The tap point is computed last, once the battle is
    // running.
    void SetUp() override {
        game::battle::Mobile::deployMode = true;
        game::battle::Mobile::selectionModeMove = false;
        game::battle::CharacterManager::selectionMode = false;
        game::battle::installBattleSystems(world.engine(), true);
        load(1);
        world.touchTap(centreOf(world, "Start button"));
        world.stepSeconds(1.0f);
        const engine::Vec3 p = engine::Camera::main(world.engine())->worldToScreenPoint({0, 0, -30});
        ground = {p.x, p.y};
    }
    // GoogleTest runs this even after a failed ASSERT, so the touch layout does not reach later
    // tests.
    void TearDown() override { game::battle::installBattleSystems(world.engine(), false); }
    std::size_t placed() { return world.find("Characters").children().size(); }
    engine::SceneObject* preview() { return world.objects().find("Drag preview"); }

    engine::Vec2 ground{0, 0};
};

TEST_F(TouchBattle, ATapDeploysOnlyInDeployMode) {
    world.touchTap(ground);
    EXPECT_EQ(placed(), 1u);

    world.touchTap(centreOf(world, "Deploy units button"));
    EXPECT_FALSE(game::battle::Mobile::deployMode);
    // Tapped 40 pixels to the side, so that the first troop standing at the old point cannot be
    // the reason why nothing is placed.
    world.touchTap(ground + engine::Vec2(40, 0));
    EXPECT_EQ(placed(), 1u);

    world.touchTap(centreOf(world, "Deploy units button"));
    EXPECT_TRUE(game::battle::Mobile::deployMode);
}

// The touch layout also places troops by dragging their button onto the field (`mobileDragInput`).
TEST_F(TouchBattle, ATroopDraggedFromItsButtonLandsWhereTheFingerLetsGo) {
    auto& deployment = *world.engine().objects().findOfType<game::battle::CharacterManager>();
    ASSERT_TRUE(deployment.mobileDragInput) << "switched on in the shipped touch layout";
    EXPECT_TRUE(world.objects().find("Mobile units button"));
    const int price = deployment.troops[0].troopCosts;
    const int gold = game::battle::CharacterManager::gold;
    // The first troop's button is the object named "0", matching the `troops[0]` whose price is
    // read above.
    const engine::Vec2 button = centreOf(world, "0");

    world.input().touchDown(0, button);
    world.step();
    ASSERT_NE(preview(), nullptr) << "the press on the button picks the troop up";
    EXPECT_EQ(placed(), 0u);
    // The finger covers the way in ten equal parts with a frame after each: i = 3 is 0.3 of the
    // way and i = 10 is exactly `ground`. The cast matters, as integer division would give 0 until
    // the last step.
    for (int i = 1; i <= 10; ++i) {
        world.input().touchMove(0, button + (ground - button) * (static_cast<float>(i) / 10.0f));
        world.step();
    }
    EXPECT_LT(glm::distance(preview()->get<engine::ui::LayoutRect>()->screenPosition(), ground), 2.0f)
        << "the preview follows the finger";
    world.input().touchUp(0, ground);
    world.step();
    ASSERT_EQ(placed(), 1u);
    EXPECT_EQ(preview(), nullptr);
    const engine::Vec3 at = world.find("Characters").children().front()->position();
    // Height is left out and the landing point compared in x and z with (0, -30), the world
    // position from which `ground` was computed.
    EXPECT_LT(glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(0, -30)), 1.0f);
    EXPECT_EQ(game::battle::CharacterManager::gold, gold - price);
}

TEST_F(TouchBattle, NothingLandsFromATapOnTheButtonADropOnTheInterfaceOrAnEmptyPurse) {
    world.touchTap(centreOf(world, "0"));
    EXPECT_EQ(placed(), 0u) << "a tap only chooses the troop";
    EXPECT_EQ(preview(), nullptr);

    world.touchDrag(centreOf(world, "0"), centreOf(world, "Bomb button"));
    EXPECT_EQ(placed(), 0u) << "let go over the interface";
    EXPECT_EQ(preview(), nullptr);

    // Gold is static, so the purse can be emptied directly. The press alone is tried first, then a
    // whole drag to valid ground, where only the missing money can prevent a placement.
    game::battle::CharacterManager::gold = 0;
    world.input().touchDown(0, centreOf(world, "0"));
    world.step();
    EXPECT_EQ(preview(), nullptr) << "nothing to pick up without the price";
    // The finger is lifted and a frame run, so that the drag below begins as a new touch.
    world.input().touchUp(0, centreOf(world, "0"));
    world.step();
    world.touchDrag(centreOf(world, "0"), ground);
    EXPECT_EQ(placed(), 0u);
}

// Uses the plain scene fixture, which keeps the desktop layout; the touch fixture would switch
// dragging on.
TEST_F(BattleScene, WithoutTheTouchLayoutButtonsAreNotDragged) {
    load(1);
    EXPECT_FALSE(world.engine().objects().findOfType<game::battle::CharacterManager>()->mobileDragInput);
}
}  // namespace
