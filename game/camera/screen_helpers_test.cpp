/*
 * Runs the screen helpers inside test worlds and checks the outcome on scene objects. The shift
 * tests build a world per screen size and let its first step activate the behaviour, while the
 * band edges call buttonShift directly. The drag tests share DragScene, which builds a nested
 * panel, handle and label and then plays a press, two moves and a release. The removal test steps
 * game time past two lifetimes and watches object references.
 */
#include <gtest/gtest.h>

#include "engine/ui/test_support.hpp"
#include "game/camera/camera_types.hpp"
#include "game/camera/delete_particles.hpp"
#include "game/camera/drag_ui.hpp"
#include "game/camera/fix_button_position.hpp"

namespace game::camera {
namespace {
TEST(ButtonShift, ByScreenShape) {
    struct Case {
        engine::Vec2 screen;
        float from, to;
    };
    const Case cases[] = {
        {{1920, 1080}, 100, 100.3665f},   // wider than 16:10 moves away from the centre line
        {{1920, 1080}, -100, -100.3665f},
        {{1280, 800}, 100, 99.79f},       // exactly 1.6 falls into the narrower band
        {{1024, 768}, 100, 98.2493f},     // 4:3 moves towards the centre line
        {{1024, 768}, -100, -98.2493f},
        {{1000, 600}, 100, 100},          // 1.6667: where the layout was made
        {{2160, 1080}, 100, 100},         // beyond every band
        {{1080, 1920}, 100, 100},         // portrait
        {{1920, 1080}, 0, 0.3665f},       // the centre line counts as right of it
    };
    // The screen size is passed in when the world is built, so each case gets its own world.
    for (const Case& c : cases) {
        engine::testing::TestWorldOptions options;
        options.screenSize = c.screen;
        engine::testing::TestWorld world(registerCameraTypes, options);
        engine::SceneObject& button = world.objects().create("Button");
        button.setLocalPosition({c.from, 40, 2});
        auto& fix = button.add<fixButtonPositionOnAllResolutions>();
        // The first step runs onFirstActive, so the position and the component have to be in place
        // before it.
        world.step();
        EXPECT_NEAR(button.localPosition().x, c.to, 1e-3) << c.screen.x << "x" << c.screen.y << " at " << c.from;
        EXPECT_EQ(button.localPosition().y, 40);
        EXPECT_EQ(button.localPosition().z, 2);
        EXPECT_EQ(fix.initialPosition, c.from);
        world.step();  // once only
        EXPECT_NEAR(button.localPosition().x, c.to, 1e-3);
    }
}

TEST(ButtonShift, BandEdgesFollowTheTableOrder) {
    EXPECT_EQ(buttonShift(1.67f, 100), 0.0f);
    EXPECT_LT(*buttonShift(1.6f, 100), 0);
    EXPECT_GT(*buttonShift(1.78f, 100), 0);
    EXPECT_FALSE(buttonShift(1.7801f, 100));
    EXPECT_LT(*buttonShift(1.3f, 100), 0);
    EXPECT_FALSE(buttonShift(1.29f, 100));
}

// 2160x1080 is 2.0, above the last band's 1.78, so buttonShift returns nothing and the 4 set
// beforehand is added to 100.
TEST(ButtonShift, OutsideEveryBandASceneSetShiftIsKept) {
    engine::testing::TestWorldOptions options;
    options.screenSize = {2160, 1080};
    engine::testing::TestWorld world(registerCameraTypes, options);
    engine::SceneObject& button = world.objects().create("Button");
    button.setLocalPosition({100, 0, 0});
    button.add<fixButtonPositionOnAllResolutions>().positionFix = 4;
    world.step();
    EXPECT_EQ(button.localPosition().x, 104);
}

struct DragScene {
    DragScene() : w({1280, 720}, {}, registerCameraTypes) {}

    // A panel at the screen's centre with a handle inside it and a label under the handle.
    void build(dragUI::DragObject which) {
        engine::SceneObject& canvas = w.canvas();
        panel = &w.widget("Panel", canvas, engine::ui::test::at({0, 0}, {300, 200}));
        handle = &w.target("Handle", *panel, engine::ui::test::at({0, 50}, {100, 40}));
        label = &w.widget("Label", *handle, engine::ui::test::at({0, 0}, {50, 20}));
        // Must be set before the step, because onFirstActive reads it once to choose
        // dragTransform.
        handle->add<dragUI>().dragObject = which;
        w.world().step();
    }
    void dragHandle(engine::Vec2 by) {
        // The handle's centre: the middle of the 1280x720 screen, (640, 360), plus the handle's
        // offset (0, 50).
        const engine::Vec2 from{640, 410};
        w.input().setPointer(from);
        w.input().pressMouse(0);
        w.world().step();
        // Two halves, (30, -15) each for a drag by (60, -30), so the movements have to add up to
        // the whole.
        w.pointAt(from + by * 0.5f);
        w.pointAt(from + by);
        w.input().releaseMouse(0);
        w.world().step();
    }
    engine::ui::test::UiWorld w;
    engine::SceneObject *panel = nullptr, *handle = nullptr, *label = nullptr;
};

TEST(Drag, MovesTheChosenElementByThePointerMovement) {
    struct Case {
        dragUI::DragObject which;
        bool panelMoves, handleMoves, labelMoves;
    };
    // A moved element carries its descendants, so choosing the parent shifts all three while
    // choosing the child shifts the label alone.
    const Case cases[] = {
        {dragUI::DragObject::thisObject, false, true, true},
        {dragUI::DragObject::parentObject, true, true, true},
        {dragUI::DragObject::childObject, false, false, true},
    };
    for (const Case& c : cases) {
        DragScene fresh;
        fresh.build(c.which);
        const engine::Vec3 p0 = fresh.panel->position(), h0 = fresh.handle->position(),
                           l0 = fresh.label->position();
        fresh.dragHandle({60, -30});
        const auto moved = [](engine::Vec3 before, engine::Vec3 after) {
            return glm::length(after - before - engine::Vec3(60, -30, 0)) < 1e-3f;
        };
        const auto still = [](engine::Vec3 before, engine::Vec3 after) { return before == after; };
        const int i = static_cast<int>(c.which);
        EXPECT_TRUE(c.panelMoves ? moved(p0, fresh.panel->position()) : still(p0, fresh.panel->position())) << i;
        EXPECT_TRUE(c.handleMoves ? moved(h0, fresh.handle->position()) : still(h0, fresh.handle->position()))
            << i;
        EXPECT_TRUE(c.labelMoves ? moved(l0, fresh.label->position()) : still(l0, fresh.label->position())) << i;
    }
}

TEST(Drag, TheRootChoiceTakesTheTopOfTheHierarchy) {
    // A screen canvas stays fitted to the screen, so only the choice is checked here.
    DragScene scene;
    scene.build(dragUI::DragObject::rootObject);
    EXPECT_EQ(scene.handle->get<dragUI>()->dragTransform, scene.panel->parent());
}

TEST(SelfRemoval, AnEffectGoesAfterItsLifetime) {
    engine::testing::TestWorld world(registerCameraTypes);
    engine::SceneObject& quick = world.objects().create("Dust");
    quick.add<DeleteParticles>();
    engine::SceneObject& slow = world.objects().create("Smoke");
    slow.add<DeleteParticles>().lifetime = 3;
    // These references turn false on removal, whereas quick and slow must not be used once their
    // objects are gone.
    const engine::ObjRef quickRef = quick, slowRef = slow;
    // Time adds up across the calls: at 0.9 s both remain, at 1.1 s the default lifetime of 1 has
    // run out, at 3.1 s so has 3.
    world.stepSeconds(0.9f);
    EXPECT_TRUE(quickRef);
    world.stepSeconds(0.2f);
    EXPECT_FALSE(quickRef);
    EXPECT_TRUE(slowRef);
    world.stepSeconds(2.0f);
    EXPECT_FALSE(slowRef);
}
}  // namespace
}  // namespace game::camera
