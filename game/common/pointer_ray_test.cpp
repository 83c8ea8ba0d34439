#include "game/common/pointer_ray.hpp"

#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/physics/physics_shape.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/test_world.hpp"

namespace game {
namespace {
void registerTypes(engine::Registry& r) {
    engine::registerPhysicsTypes(r);
    engine::registerRenderTypes(r);
}

// A camera looking down at a ground box, and a ball between them on the line to the ground's middle.
class PointerRay : public ::testing::Test {
  protected:
    PointerRay() {
        engine::installPhysics(world.engine());
        engine::SceneObject& view = world.objects().create("Camera");
        view.setTag(engine::mainCameraTag);
        view.setPosition({0, 10, -10});
        view.lookAt({0, 0, 0});
        camera = &view.add<engine::Camera>();
        ground = &world.objects().create("Ground");
        ground->add<engine::BoxShape>().setSize({40, 1, 40});
        ground->setPosition({0, -0.5f, 0});
        ball = &world.objects().create("Ball");
        ball->setPosition({0, 5, -5});
        ball->add<engine::SphereShape>().setRadius(1);
        world.step();
    }
    std::optional<PointerHit> tapOnTheGroundsMiddle() {
        const engine::Vec3 screen = camera->worldToScreenPoint({0, 0, 0});
        return castPointerRay(world.engine(), {screen.x, screen.y});
    }

    engine::testing::TestWorld world{registerTypes};
    engine::Camera* camera = nullptr;
    engine::SceneObject* ground = nullptr;
    engine::SceneObject* ball = nullptr;
};

TEST_F(PointerRay, StopsAtASolidShapeInTheWay) {
    const auto hit = tapOnTheGroundsMiddle();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), ball);
}

// A flying arrow is a trigger volume: a press on the field behind it must still reach the field.
TEST_F(PointerRay, PassesThroughATriggerVolumeToTheGround) {
    ball->get<engine::SphereShape>()->setTrigger(true);
    world.step();
    const auto hit = tapOnTheGroundsMiddle();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), ground);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
}
}  // namespace
}  // namespace game
