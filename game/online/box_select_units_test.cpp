// Box selection, the touch layout's controls and the spinning marker.
#include "game/online/box_select_units.hpp"

#include <gtest/gtest.h>

#include "game/camera/cam_controller.hpp"
#include "game/common/widgets.hpp"
#include "game/online/initialize_game.hpp"
#include "game/online/mobile_multiplayer.hpp"
#include "game/online/online_test_world.hpp"
#include "game/online/simple_rotation.hpp"

namespace game::online {
namespace {
using testing::OnlineWorld;

TEST(DragBox, TheEdgesCountSoAZeroSizeDragTakesInOnlyItsStartPoint) {
    const DragBox none = dragBox({100, 50}, {100, 50});
    EXPECT_TRUE(none.contains({100, 50}));
    // The half size is zero, so even half a pixel to the side is outside.
    EXPECT_FALSE(none.contains({100.5f, 50}));
    const DragBox box = dragBox({300, 100}, {100, 200});  // dragged up and to the left
    EXPECT_EQ(box.centre, engine::Vec2(200, 150));
    EXPECT_EQ(box.halfSize, engine::Vec2(100, 50));
    EXPECT_TRUE(box.contains({100, 100}));
    EXPECT_TRUE(box.contains({300, 200}));
    EXPECT_FALSE(box.contains({301, 150}));
}

TEST(BoxSelection, AClickWithoutADragSelectsOnlyTheUnitExactlyUnderIt) {
    OnlineWorld w;
    w.hostBattle();
    Unit& under = w.troop(0, {-20, 0, 0}, true);
    Unit& beside = w.troop(0, {-20, 0, 0.3f}, true);
    // Both units are held still so that the screen position taken below still fits when the press
    // is handled. The second one stands 0.3 units away, which is enough to miss a box of zero
    // size.
    for (Unit* u : {&under, &beside}) u->object().get<engine::PathAgent>()->speed = 0;
    w.frames(2);
    // The toggle enables the box component, whose tick then handles the press.
    w.own().ChangeSelectionMode();
    const engine::Vec2 at = w.screenOf(under.object().position());
    w.world.input().setPointer(at);
    w.world.input().pressMouse(0);
    w.frames(1);
    EXPECT_TRUE(w.ui().selectionBox->object().activeSelf()) << "the box shows while dragging";
    // The pointer has not moved since the press, so the box never grew beyond a point.
    w.world.input().releaseMouse(0);
    w.frames(1);
    EXPECT_FALSE(w.ui().selectionBox->object().activeSelf());
    EXPECT_TRUE(under.selected);
    EXPECT_FALSE(beside.selected);
}

TEST(BoxSelection, ADragDrawsTheBoxFromCornerToCornerAndOnlyAddsToTheSelection) {
    OnlineWorld w;
    // Joining makes the local castle the client's, which is why the client's unit tag is expected
    // below.
    w.joinBattle();
    BoxSelectUnits& box = *w.own().boxSelection;
    EXPECT_EQ(box.targetTag, "Client unit");
    w.own().ChangeSelectionMode();
    w.world.input().setPointer({400, 300});
    w.world.input().pressMouse(0);
    w.frames(1);
    // The button is still held, so this frame stretches the same box from (400, 300) to (600,
    // 200): 200 wide and 100 high, although the drag runs against the y axis.
    w.world.input().setPointer({600, 200});
    w.frames(1);
    const auto* rect = w.ui().selectionBox->object().get<engine::ui::LayoutRect>();
    EXPECT_EQ(rect->pivot, engine::Vec2(0.5f, 0.5f));
    EXPECT_NEAR(rect->size.x, 200, 1e-3f) << "canvas units are pixels at 1280x720";
    EXPECT_NEAR(rect->size.y, 100, 1e-3f);
    w.world.input().releaseMouse(0);
    w.frames(1);
    EXPECT_FALSE(box.isSelecting);
}

TEST(TouchLayout, HeldArrowsPanTheCameraAndOppositeOnesCancel) {
    OnlineWorld w;
    w.hostBattle();
    engine::SceneObject& mobile = w.world.objects().create("Mobile multiplayer");
    MobileMultiplayer& layout = mobile.add<MobileMultiplayer>();
    w.frames(1);
    // The speed is static, so it is set for this test and put back to zero at its end; otherwise
    // it would carry over into tests that expect a still camera.
    camera::CamController::movespeed = 6;
    engine::SceneObject& view = engine::Camera::main(w.world.engine())->object();
    const engine::Vec3 start = view.position();
    layout.MoveCameraButtonDown("left");
    layout.MoveCameraButtonDown("right");
    w.frames(30);
    EXPECT_NEAR(glm::distance(view.position(), start), 0, 1e-4f);
    // Only the left arrow is let go. The right one has been held since before the first 30 frames
    // and now acts alone.
    layout.MoveCameraButtonUp("left");
    layout.MoveCameraButtonDown("sideways");  // no such arrow: nothing
    w.frames(30);
    // The 30 frames last half a second, and half a second at speed 6 is 3 units along the camera's
    // own right.
    EXPECT_NEAR(glm::distance(view.position(), start + view.right() * 3.0f), 0, 0.01f);
    camera::CamController::movespeed = 0;
}

TEST(TouchLayout, PlacingAndSelectingAreNeverOnTogether) {
    OnlineWorld w;
    w.hostBattle();
    engine::SceneObject& mobile = w.world.objects().create("Mobile multiplayer");
    MobileMultiplayer& layout = mobile.add<MobileMultiplayer>();
    // A bare image is enough here, because the last check reads only the button's colour.
    w.world.objects().create("Deploy units button").add<engine::ui::Image>();
    w.frames(1);
    CastleMultiplayer& castle = w.own();
    // An assertion that stops the test, since the steps below are toggles: starting with placing
    // off, they would check the wrong half of the rule.
    ASSERT_TRUE(MobileMultiplayer::deployMode);
    // One direction of the rule: entering selection mode switches placing off through the layout
    // and holds the camera, so that a drag draws a box and does not pan.
    castle.ChangeSelectionMode();
    EXPECT_TRUE(castle.selectionMode);
    EXPECT_FALSE(MobileMultiplayer::deployMode);
    EXPECT_FALSE(MobileMultiplayer::camEnabled);
    // The other direction: switching placing back on must end selection mode and free the camera.
    layout.ToggleDeployMode();
    EXPECT_TRUE(MobileMultiplayer::deployMode);
    EXPECT_FALSE(castle.selectionMode);
    EXPECT_TRUE(MobileMultiplayer::camEnabled);
    EXPECT_EQ(imageOf(w.world.objects().find("Deploy units button"))->color, engine::Color(1, 0, 0, 1));
}

TEST(TouchLayout, InMoveModeATapOrdersTheSelectedUnitsInsteadOfPlacing) {
    OnlineWorld w;
    w.hostBattle();
    w.world.objects().create("Mobile multiplayer").add<MobileMultiplayer>();
    w.frames(1);
    CastleMultiplayer& castle = w.own();
    castle.gold = 100;
    Unit& mine = w.troop(0, {-25, 0, 0}, true);
    w.frames(2);
    castle.ChangeSelectionMode();
    mine.selected = true;
    // With this flag set, pressStep passes over TrySpawn, and since selection mode has enabled the
    // box component, the tap reaches giveMoveOrder.
    MobileMultiplayer::selectionModeMove = true;
    w.world.touchTap(w.screenOf({-8, 0, 3}));
    w.frames(1);
    // A placement would have taken its price and added a second unit, so these two checks together
    // show that the tap placed nothing.
    EXPECT_EQ(castle.gold, 100);
    EXPECT_EQ(w.units().size(), 1u);
    // The target was projected to the screen and found again by a ray through that pixel, hence
    // the tolerance.
    EXPECT_NEAR(glm::distance(mine.clickedPosition, engine::Vec3(-8, 0, 3)), 0, 0.05f);
    EXPECT_TRUE(mine.selected) << "a move tap draws no box";
}

TEST(TouchLayout, TheButtonsHideBehindTheStartBannerAndTheResult) {
    OnlineWorld w;
    w.hostBattle();
    engine::SceneObject& buttons = w.world.objects().create("Buttons");
    w.world.objects().create("Mobile multiplayer").add<MobileMultiplayer>();
    w.frames(1);
    EXPECT_FALSE(buttons.activeSelf()) << "the start banner is still up";
    w.seconds(3.2f);
    EXPECT_TRUE(buttons.activeSelf());
    // Emptying every part of the other castle brings the battle to its result without any
    // fighting.
    for (CastlePart& part : w.other().castleParts) part.strength = 0;
    w.frames(2);
    EXPECT_FALSE(buttons.activeSelf()) << "the result replaced the battle controls";
}

TEST(TouchLayout, TheModesLastFromOneBattleToTheNext) {
    OnlineWorld w;
    w.hostBattle();
    // The toggle leaves placing off, the opposite of the state a battle starts with elsewhere in
    // these tests, so a reset during the scene load would show.
    w.world.objects().create("Mobile multiplayer").add<MobileMultiplayer>().ToggleDeployMode();
    EXPECT_FALSE(MobileMultiplayer::deployMode);
    // Loading replaces the scene's objects, the layout among them, but the mode is a static member
    // and belongs to none of them.
    w.world.engine().loadSceneNow("battle");
    w.frames(2);
    EXPECT_FALSE(MobileMultiplayer::deployMode);
}

TEST(SimpleRotation, TurnsAboutItsOwnUpAxisAtItsSpeed) {
    engine::testing::TestWorld world(testing::registerAll);
    engine::SceneObject& marker = world.objects().create("marker");
    marker.setEulerAngles({90, 0, 0});  // its own up now points along the world's z
    marker.add<SimpleRotation>().speed = 90;
    world.stepSeconds(1);
    const engine::Vec3 upAfter = marker.up();
    EXPECT_NEAR(glm::distance(upAfter, engine::Vec3(0, 0, 1)), 0, 1e-3f) << "its up axis stays";
    // Multiplying the turn on the right applies it about the marker's own axis; on the left it
    // would turn about the world's. One second at speed 90 is a quarter turn, in the negative
    // sense.
    const engine::Quat expected =
        engine::eulerDegrees({90, 0, 0}) * glm::angleAxis(glm::radians(-90.0f), engine::Vec3(0, 1, 0));
    // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(marker.rotation(), expected)), 1, 1e-3f);
}
}  // namespace
}  // namespace game::online
