/*
 * Runs the touch layout inside a small battle world and checks its flags, button pictures and
 * camera movement. Most tests share a fixture that builds the scene and steps it once, then they
 * call the button operations directly and step again where a tick has to act. The mode flags and
 * the camera speed belong to classes rather than to a scene, so a test that depends on a
 * particular value sets it first. Calls between Mobile and CharacterManager are checked from both
 * ends, as each changes the other's mode.
 */
#include "game/battle/mobile.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "game/battle/test_scene.hpp"
#include "game/camera/cam_controller.hpp"
#include "game/common/settings_menu.hpp"

namespace game::battle {
namespace {
using testing::BattleWorld;

class TouchLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        world.castlePart("Player keep", tags::playerCastle, 100);
        world.castlePart("Enemy keep", tags::enemyCastle, 100);
        world.object("Deploy units button");
        world.object("Switch selection mode button");
        world.object("Buttons");
        mobile = &world.object("Mobile").add<Mobile>();
        world.managerScene();
        // The first step runs onFirstActive(), which looks the buttons up by name, so the objects
        // must all exist before it.
        world.world.step();
    }
    CharacterManager& deployment() { return world.deployment(); }
    BattleWorld world;
    Mobile* mobile = nullptr;
};

TEST(TouchFlags, AFreshProcessStartsInDeployModeWithTapToSelect) {
    // Read before any test of this program changes them.
    static const bool atStart[3] = {Mobile::camEnabled, Mobile::deployMode, Mobile::selectionModeMove};
    EXPECT_TRUE(atStart[0]);
    EXPECT_TRUE(atStart[1]);
    EXPECT_FALSE(atStart[2]);
}

TEST_F(TouchLayout, SelectionModeOnTurnsDeployModeOffAndClearsTheCameraFlag) {
    // The first call turns selection on; the layout starts in deploy mode with the camera flag
    // set, so both checks below see a real change.
    deployment().selectCharacters();
    EXPECT_TRUE(CharacterManager::selectionMode);
    EXPECT_FALSE(Mobile::deployMode);
    EXPECT_FALSE(Mobile::camEnabled);
}

TEST_F(TouchLayout, DeployButtonWhileSelectingTurnsSelectionOffAndSetsTheCameraFlag) {
    deployment().selectCharacters();
    // Deploy mode is off at this point because selection turned it off, so the toggle turns it on
    // and has to end selection as well.
    mobile->toggleDeployMode();
    EXPECT_TRUE(Mobile::deployMode);
    EXPECT_FALSE(CharacterManager::selectionMode);
    EXPECT_TRUE(Mobile::camEnabled);
}

TEST_F(TouchLayout, DeployButtonOffSetsTheCameraFlag) {
    // The flag starts out true; without clearing it the last check would pass even if the toggle
    // left it alone.
    Mobile::camEnabled = false;
    mobile->toggleDeployMode();
    EXPECT_FALSE(Mobile::deployMode);
    EXPECT_TRUE(Mobile::camEnabled);
}

TEST_F(TouchLayout, ArrowButtonsByWordAndOppositesCancel) {
    struct Case {
        std::vector<std::string> held;
        engine::Vec2 step;
    };
    // A diagonal is not shortened: up and right with distance 2 give a full 2 on both axes. The
    // last row holds words that name no arrow, and they move nothing.
    const Case cases[] = {
        {{"right"}, {2, 0}},
        {{"left"}, {-2, 0}},
        {{"up"}, {0, 2}},
        {{"down"}, {0, -2}},
        {{"left", "right"}, {0, 0}},
        {{"up", "right"}, {2, 2}},
        {{"Right", "sideways"}, {0, 0}},
    };
    for (const auto& c : cases) {
        for (const auto& d : c.held) mobile->moveCameraButtonDown(d);
        EXPECT_EQ(mobile->arrowSteps(2), c.step) << c.held.front();
        for (const auto& d : c.held) mobile->moveCameraButtonUp(d);
        // Shows that release clears what press set, and leaves no arrow held for the next case.
        EXPECT_EQ(mobile->arrowSteps(2), engine::Vec2(0, 0));
    }
}

TEST_F(TouchLayout, SwitchSelectionModeFlipsTapToMove) {
    mobile->switchSelectionMode();
    EXPECT_TRUE(Mobile::selectionModeMove);
    mobile->switchSelectionMode();
    EXPECT_FALSE(Mobile::selectionModeMove);
}

TEST_F(TouchLayout, TheButtonGroupHidesBehindPanelsAndAfterTheEnd) {
    auto& group = *world.objects().findIncludingInactive("Buttons");
    world.world.step();
    EXPECT_FALSE(group.activeSelf());  // start panel shown
    // With the start panel closed, nothing covers the battle until the surrender below ends it.
    world.objects().findIncludingInactive("Start panel")->setActive(false);
    world.world.step();
    EXPECT_TRUE(group.activeSelf());
    world.manager().surrender();
    world.world.step(3);
    EXPECT_FALSE(group.activeSelf());
}
TEST_F(TouchLayout, TheDeployButtonShowsTheModeAndTheSwitchButtonItsPicture) {
    auto& deploy = world.objects().findIncludingInactive("Deploy units button")->add<engine::ui::Image>();
    auto& sw =
        world.objects().findIncludingInactive("Switch selection mode button")->add<engine::ui::Image>();
    // The pictures are set after the fixture's first step, so only the switches below can put them
    // on the button.
    mobile->moveUnits = {"move units"};
    mobile->selectUnits = {"select units"};
    // Deploy mode starts on, so the first toggle turns it off and paints white, and the second
    // brings back red.
    mobile->toggleDeployMode();
    EXPECT_EQ(deploy.color, (engine::Color{1, 1, 1, 1}));
    mobile->toggleDeployMode();
    EXPECT_EQ(deploy.color, (engine::Color{1, 0, 0, 1}));
    mobile->switchSelectionMode();
    EXPECT_EQ(sw.sprite.name, "move units");
    mobile->switchSelectionMode();
    EXPECT_EQ(sw.sprite.name, "select units");
}

TEST_F(TouchLayout, SelectionModeOnColoursTheDeployButtonWhite) {
    auto& deploy = world.objects().findIncludingInactive("Deploy units button")->add<engine::ui::Image>();
    // Starting from red means the white checked below has to come from selectCharacters().
    deploy.color = {1, 0, 0, 1};
    deployment().selectCharacters();
    EXPECT_EQ(deploy.color, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(Mobile::camEnabled);  // cleared after deploy mode went off
}
// Along the camera's right and forward laid flat: a tilted camera keeps its height (its own up
// axis would lift it into the sky at the far border and sink it into the sand at the near one).
TEST_F(TouchLayout, HeldArrowsPanTheMainCameraOverTheGroundAtTheSettingsSpeed) {
    auto& view = world.object("Main Camera", {0, 50, -90});
    view.setTag(engine::mainCameraTag);
    view.add<engine::Camera>();
    // The view is both tilted and turned, so a pan along the world's axes, or along the camera's
    // own up axis, would miss the expected position.
    view.setEulerAngles({40, 30, 0});
    world.objects().findIncludingInactive("Start panel")->setActive(false);
    world.manager().startGame();
    constexpr float dt = 1.0f / 60.0f;  // the test world's frame time
    struct Case {
        float speed;
        std::vector<std::string> held;
        engine::Vec3 axisSteps;  // along right, forward over the ground
    };
    const Case cases[] = {
        {10, {"right"}, {10, 0, 0}},
        {10, {"left"}, {-10, 0, 0}},
        {10, {"up"}, {0, 10, 0}},
        {10, {"down", "right"}, {10, -10, 0}},
        {10, {"left", "right"}, {0, 0, 0}},
        {0, {"up"}, {0, 0, 0}},  // before any settings menu has run
    };
    for (const Case& c : cases) {
        camera::CamController::movespeed = c.speed;
        for (const auto& d : c.held) mobile->moveCameraButtonDown(d);
        // The camera keeps its place from one case to the next, so each case measures the movement
        // from where it starts.
        const engine::Vec3 from = view.position();
        // Dropping the height shortens a tilted direction; normalising restores length 1, so the
        // tilt does not slow the pan.
        const auto flat = [](engine::Vec3 v) { return glm::normalize(engine::Vec3(v.x, 0, v.z)); };
        const engine::Vec3 right = flat(view.right()), ahead = flat(view.forward());
        world.world.step();
        const engine::Vec3 moved = view.position() - from;
        for (const auto& d : c.held) mobile->moveCameraButtonUp(d);
        // The steps in the table already include the speed, so only the frame time is left to
        // apply: 10 to the right becomes about 0.167 in one frame.
        const engine::Vec3 expected = (right * c.axisSteps.x + ahead * c.axisSteps.y) * dt;
        EXPECT_NEAR(glm::length(moved - expected), 0, 1e-4) << c.held.front() << " at " << c.speed;
    }
    camera::CamController::movespeed = 10;  // a paused battle does not pan
    mobile->moveCameraButtonDown("right");
    world.manager().surrender();
    world.world.step();
    // The position is taken one step after the surrender; the next step must add nothing although
    // the right arrow is still held.
    const engine::Vec3 paused = view.position();
    world.world.step();
    EXPECT_EQ(view.position(), paused);
    // The speed is class-wide, so it goes back to 0 rather than staying at 10 for later tests.
    camera::CamController::movespeed = 0;
}

TEST_F(TouchLayout, TheButtonGroupHidesWhileTheSettingsMenuIsShown) {
    auto& group = *world.objects().findIncludingInactive("Buttons");
    auto& settings = world.object("Settings menu content");
    // SettingsMenu::shown() follows this object, so setting it by hand stands for an open menu.
    // The start panel is closed next, leaving the settings menu as the one thing that can hide the
    // group.
    SettingsMenu::settingsMenu = &settings;
    world.objects().findIncludingInactive("Start panel")->setActive(false);
    world.world.step();
    EXPECT_FALSE(group.activeSelf());
    settings.setActive(false);
    world.world.step();
    EXPECT_TRUE(group.activeSelf());
}
TEST(TouchLayoutStart, TheTapModeButtonShowsTheModeLeftFromThePreviousBattle) {
    for (bool moveMode : {true, false}) {
        // The shared fixture is not used here, because its first step would run before the mode
        // could be set. Each pass builds its own world, sets the mode and the pictures, and only
        // then steps, so the picture comes from onFirstActive() and not from a switch.
        BattleWorld world;
        Mobile::selectionModeMove = moveMode;  // as the battle before, in this run, left it
        auto& sw = world.object("Switch selection mode button").add<engine::ui::Image>();
        world.object("Buttons");
        auto& mobile = world.object("Mobile").add<Mobile>();
        mobile.moveUnits = {"move units"};
        mobile.selectUnits = {"select units"};
        world.world.step();
        EXPECT_EQ(sw.sprite.name, moveMode ? "move units" : "select units");
    }
}
}  // namespace
}  // namespace game::battle
