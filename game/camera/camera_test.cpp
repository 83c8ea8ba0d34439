#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/test_world.hpp"
#include "game/camera/camera_border_restrict.hpp"
#include "game/camera/camera_types.hpp"
#include "game/camera/camrotate.hpp"
#include "game/common/pref_keys.hpp"

namespace game::camera {
namespace {
void registerAll(engine::Registry& r) {
    engine::registerRenderTypes(r);
    registerCameraTypes(r);
}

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
    r.X1->setPosition({8, 0, 0});
    world.step();
    EXPECT_EQ(cam.position().x, 8);
}

TEST_F(Border, WithTheMarkersSwappedEveryFrameEndsOnX2) {
    x1 = 20;
    x2 = 5;
    engine::SceneObject& cam = world.objects().create("Camera");
    restrict(cam);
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
    view.setLocalEulerAngles({30, 10, 0});
    const engine::Quat start = view.localRotation();
    auto& turner = world.objects().create("Rotate button").add<camrotate>();
    world.step();
    EXPECT_EQ(world.prefs().getInt(prefs::camera), 1);

    const int parity[] = {0, 1, 0, 1};
    for (int turn = 0; turn < 4; ++turn) {
        const engine::Vec3 forwardBefore = view.forward();
        turner.camrotation();
        EXPECT_EQ(world.prefs().getInt(prefs::camera), parity[turn]) << turn;
        // A turn about the camera's own up axis keeps that axis and swings the view sideways.
        EXPECT_NEAR(glm::dot(forwardBefore, view.forward()), 0, 1e-5) << turn;
    }
    EXPECT_NEAR(std::abs(glm::dot(start, view.localRotation())), 1, 1e-5);
}

TEST(QuarterTurn, WithoutAMainCameraOnlyTheParityFlips) {
    engine::testing::TestWorld world{registerAll};
    auto& turner = world.objects().create("Rotate button").add<camrotate>();
    world.step();
    turner.camrotation();
    EXPECT_EQ(world.prefs().getInt(prefs::camera), 0);
}
}  // namespace
}  // namespace game::camera
