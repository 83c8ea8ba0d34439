/*
 * Runs the camera components in small test worlds and checks where the camera ends up. The border,
 * key and desktop framing tests act through world steps, while the pan, zoom and field of view
 * tests call the functions directly. Tests that turn through camrotate also read the stored
 * parity, which its first activation sets to 1, so they step the world once before turning.
 */
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/test_world.hpp"
#include "game/camera/cam_controller.hpp"
#include "game/camera/camera_border_restrict.hpp"
#include "game/camera/camera_keys.hpp"
#include "game/camera/camera_moves.hpp"
#include "game/camera/camera_types.hpp"
#include "game/camera/camrotate.hpp"
#include "game/camera/desktop_framing.hpp"
#include "game/camera/touch_framing.hpp"
#include "game/common/camera_arrows.hpp"
#include "game/common/pref_keys.hpp"

namespace game::camera {
namespace {
void registerAll(engine::Registry& r) {
    engine::registerRenderTypes(r);
    registerCameraTypes(r);
}

// Supplies a world and four border markers. X1 and X2 come from the fields `x1` and `x2`, which a
// test must change before it calls restrict(); the z border is fixed at -10 to 10.
class Border : public ::testing::Test {
  protected:
    engine::SceneObject& marker(const char* name, engine::Vec3 at) {
        engine::SceneObject& m = world.objects().create(name);
        m.setPosition(at);
        return m;
    }
    CameraBorderRestrict& restrict(engine::SceneObject& cam) {
        auto& r = cam.add<CameraBorderRestrict>();
        r.X1 = &marker("X1", {x1, 0, 0});
        r.X2 = &marker("X2", {x2, 0, 0});
        r.Z1 = &marker("Z1", {0, 0, -10});
        r.Z2 = &marker("Z2", {0, 0, 10});
        return r;
    }
    engine::testing::TestWorld world{registerAll};
    float x1 = 5, x2 = 20;
};

TEST_F(Border, ClampsXAndZAndNeverTheHeight) {
    struct Case {
        engine::Vec3 from, to;
    };
    // The cases share one camera, placed anew for each. Exact comparison works because a clamped
    // coordinate is copied from its marker and the others are written back unchanged.
    const Case cases[] = {
        {{3, 7, 2}, {5, 7, 2}},       // left of X1
        {{5, 7, 2}, {5, 7, 2}},       // exactly on the border stays
        {{25, 7, 2}, {20, 7, 2}},     // right of X2
        {{10, 7, -30}, {10, 7, -10}}, // before Z1
        {{10, 7, 30}, {10, 7, 10}},   // beyond Z2
        {{0, -4, 40}, {5, -4, 10}},   // a corner
        {{10, 7, 2}, {10, 7, 2}},     // inside
    };
    engine::SceneObject& cam = world.objects().create("Camera");
    restrict(cam);
    for (const Case& c : cases) {
        cam.setPosition(c.from);
        world.step();
        EXPECT_EQ(cam.position(), c.to) << c.from.x << "," << c.from.z;
    }
}

TEST_F(Border, MarkersAreReadEveryFrame) {
    engine::SceneObject& cam = world.objects().create("Camera");
    CameraBorderRestrict& r = restrict(cam);
    cam.setPosition({6, 0, 0});
    world.step();
    // The camera rests at 6, inside the border, until X1 moves past it to 8; only a fresh read of
    // the marker can push it there.
    r.X1->setPosition({8, 0, 0});
    world.step();
    EXPECT_EQ(cam.position().x, 8);
}

TEST_F(Border, WithTheMarkersSwappedEveryFrameEndsOnX2) {
    x1 = 20;
    x2 = 5;
    engine::SceneObject& cam = world.objects().create("Camera");
    restrict(cam);
    // Starts left of, between and right of the markers. From 0 or 12 the first test lifts x to 20
    // and the second brings it down to 5; from 30 only the second acts.
    for (float x : {0.0f, 12.0f, 30.0f}) {
        cam.setPosition({x, 0, 0});
        world.step();
        EXPECT_EQ(cam.position().x, 5) << x;
    }
}

TEST(QuarterTurn, FourTurnsComeBackAndLeaveTheParityAtOne) {
    engine::testing::TestWorld world{registerAll};
    engine::SceneObject& view = world.objects().create("Main Camera");
    view.setTag(engine::mainCameraTag);
    view.add<engine::Camera>();
    view.setPosition({4, 30, -60});
    view.setLocalEulerAngles({50, 10, 0});
    const engine::Quat start = view.localRotation();
    const engine::Vec3 startAt = view.position();
    const engine::Vec3 ground = *lookedAtGround(view);
    auto& turner = world.objects().create("Rotate button").add<camrotate>();
    // The first step activates camrotate, which stores parity 1; the turns below count from there.
    world.step();
    EXPECT_EQ(world.prefs().getInt(prefs::camera), 1);

    const int parity[] = {0, 1, 0, 1};
    for (int turn = 0; turn < 4; ++turn) {
        const engine::Vec3 forwardBefore = view.forward();
        turner.camrotation();
        EXPECT_EQ(world.prefs().getInt(prefs::camera), parity[turn]) << turn;
        // The tilt stays, the horizon stays level, the view swings a quarter to the right and
        // still looks at the same point of the field.
        EXPECT_NEAR(view.forward().y, forwardBefore.y, 1e-5) << turn;
        EXPECT_NEAR(view.right().y, 0, 1e-5) << turn;
        // Heights are dropped so that the dot and cross products compare headings alone: a zero
        // dot product means a right angle, and the sign of the cross product's y tells right from
        // left.
        const engine::Vec3 was{forwardBefore.x, 0, forwardBefore.z}, now{view.forward().x, 0, view.forward().z};
        EXPECT_NEAR(glm::dot(was, now), 0, 1e-5) << turn;
        EXPECT_GT(glm::cross(was, now).y, 0) << "to the right, as +90 degrees about y turns" << turn;
        EXPECT_NEAR(glm::distance(*lookedAtGround(view), ground), 0, 1e-3) << turn;
    }
    // A quaternion and its negative are the same rotation, and four quarter turns multiply out to
    // the negative one, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(start, view.localRotation())), 1, 1e-5);
    EXPECT_NEAR(glm::distance(view.position(), startAt), 0, 1e-3);
}

// The parity goes from 1 to 0 even though there is no camera to turn.
TEST(QuarterTurn, WithoutAMainCameraOnlyTheParityFlips) {
    engine::testing::TestWorld world{registerAll};
    auto& turner = world.objects().create("Rotate button").add<camrotate>();
    world.step();
    turner.camrotation();
    EXPECT_EQ(world.prefs().getInt(prefs::camera), 0);
}
// A tilted battle camera, as the shipped battle has it.
engine::SceneObject& battleCamera(engine::testing::TestWorld& world) {
    engine::SceneObject& view = world.objects().create("Main Camera");
    view.setTag(engine::mainCameraTag);
    view.add<engine::Camera>();
    view.setPosition({0, 34, -57});
    view.setEulerAngles({52, 0, 0});
    return view;
}

TEST(CameraMoves, PansLevelOverTheGroundWhicheverWayTheCameraIsTurned) {
    engine::testing::TestWorld world{registerAll};
    engine::SceneObject& view = battleCamera(world);
    game::panOverGround(view, {0, 10});
    EXPECT_NEAR(view.position().y, 34, 1e-4) << "up on the screen keeps the height";
    EXPECT_NEAR(view.position().z, -47, 1e-4) << "and goes forward over the field";
    quarterTurn(view);
    // The quarter turn swings the position round the ground point as well, so the later pans are
    // measured from here and not from the start.
    const engine::Vec3 turned = view.position();
    game::panOverGround(view, {0, 5});
    EXPECT_NEAR(view.position().x - turned.x, 5, 1e-4) << "turned right, forward is +x";
    game::panOverGround(view, {3, 0});
    EXPECT_NEAR(view.position().z - turned.z, -3, 1e-4) << "and right is -z";
    EXPECT_NEAR(view.position().y, 34, 1e-4);
}

TEST(CameraMoves, ZoomStopsAtItsHeights) {
    engine::testing::TestWorld world{registerAll};
    engine::SceneObject& view = battleCamera(world);
    const engine::Vec3 ground = *lookedAtGround(view);
    // At a 52 degree tilt, 100 units would drop the camera by about 79, from 34 to below the
    // ground, so the lower limit has to cut the move short.
    zoomAlongView(view, 100, 16, 50);
    EXPECT_NEAR(view.position().y, 16, 1e-4);
    EXPECT_NEAR(glm::distance(*lookedAtGround(view), ground), 0, 1e-3) << "along the view: the same point";
    // From 16 the same distance backwards would rise to about 95, well past the upper limit of 50.
    zoomAlongView(view, -100, 16, 50);
    EXPECT_NEAR(view.position().y, 50, 1e-4);
}

TEST(CameraKeys, ArrowsPanTheWheelZoomsAndTheKeyTurnsWhileTheBattleRuns) {
    engine::testing::TestWorld world{registerAll};
    engine::SceneObject& view = battleCamera(world);
    view.add<CameraKeys>();
    // Both components exist before the first step, so CameraKeys finds the camrotate when it first
    // becomes active.
    world.objects().create("Turn camera button").add<camrotate>();
    // The speeds are statics shared by the whole process; they are set once the world exists and
    // put back to 0 at the end, so that no later test inherits them.
    CamController::movespeed = 20;
    CamController::zoomSpeed = 8;
    world.step();

    world.input().pressKey(engine::Key::right);
    world.step(30);
    world.input().releaseKey(engine::Key::right);
    // Thirty frames at 20 units per second make 10 units. One frame is worth about 0.33, so the
    // tolerance of 0.05 would catch a single frame too many or too few.
    EXPECT_NEAR(view.position().x, 20 * 30 / 60.0f, 0.05f) << "half a second at the move speed";

    const float height = view.position().y;
    world.input().addScroll({0, 2});
    world.step();
    // Two notches at zoom speed 8 are 4 units along the view, which lowers the camera by about
    // 3.15; from 34 that stays clear of both height limits.
    EXPECT_NEAR(height - view.position().y, 2 * CameraKeys::notchDistance(8) * std::sin(glm::radians(52.0f)), 1e-3);

    world.pressKey(engine::Key::r);
    EXPECT_EQ(world.prefs().getInt(prefs::camera), 0) << "the turn key made the quarter turn";

    world.engine().setTimeScale(0);
    const engine::Vec3 paused = view.position();
    world.input().pressKey(engine::Key::up);
    world.step(10);
    world.input().releaseKey(engine::Key::up);
    // Exact equality holds because tick() returns before it touches the position.
    EXPECT_EQ(view.position(), paused) << "nothing moves while the battle stands still";
    CamController::movespeed = CamController::zoomSpeed = 0;
}

// A screen narrower than the widest one sees as far to each side as that one does; wider screens
// and the widest itself keep the field they were given.
TEST(TouchFraming, NarrowerScreensSeeAsFarToEachSideAsTheWidest) {
    // Half the width seen at distance 1, for a vertical field of view in degrees.
    const auto halfWidth = [](float fov, float aspect) { return std::tan(glm::radians(fov) / 2) * aspect; };
    for (float aspect : {1.0f, 1280 / 648.0f, 2.0f}) {
        // At aspect 1, matching the width of 50 degrees at 2.47 takes a field of about 98 degrees.
        const float fov = fieldOfViewForWidth(50, aspect, 2.47f);
        EXPECT_GT(fov, 50) << aspect;
        EXPECT_NEAR(halfWidth(fov, aspect), halfWidth(50, 2.47f), 1e-4) << aspect;
    }
    for (float aspect : {2.47f, 3.0f}) EXPECT_EQ(fieldOfViewForWidth(50, aspect, 2.47f), 50) << aspect;
}

// On desktop the main camera draws between the bands only, and a 4:3 window sees as far to each
// side as a 16:9 one; on 16:9 windows the camera keeps the field the scene gives it.
TEST(DesktopFraming, PutsThePictureBetweenTheBandsAndWidensItOnNarrowerWindows) {
    const auto halfWidth = [](float fov, float aspect) { return std::tan(glm::radians(fov) / 2) * aspect; };
    for (const engine::Vec2 screen : {engine::Vec2(1280, 720), engine::Vec2(1920, 1080), engine::Vec2(1024, 768)}) {
        // The screen size is given when the world is built, so each size gets a world of its own.
        engine::testing::TestWorld world{registerAll, {.assetsDir = "", .screenSize = screen}};
        engine::Camera& camera = *battleCamera(world).get<engine::Camera>();
        camera.fieldOfView = 50;
        const auto& framing = world.objects().create("Desktop framing").add<DesktopFraming>();
        world.step();
        EXPECT_EQ(camera.viewport, framing.picture) << screen.x;
        const engine::PixelRect picture = camera.pixelRect();
        EXPECT_NEAR(picture.y, 0.15f * screen.y, 1e-3) << "the bottom bar's part of the screen is left to it";
        // The aspect is that of the picture and not of the window, since the bands take part of
        // the screen away.
        const float aspect = picture.width / picture.height;
        // Splits the 4:3 window, about 1.33, from the 16:9 ones, about 1.78; only the narrower one
        // may have its field changed.
        if (screen.x / screen.y < 1.7f)
            EXPECT_NEAR(halfWidth(camera.fieldOfView, aspect), halfWidth(50, framing.widestAspect), 1e-4) << screen.x;
        else
            EXPECT_EQ(camera.fieldOfView, 50) << screen.x;
    }
}
}  // namespace
}  // namespace game::camera
